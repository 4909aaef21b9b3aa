// The screen size table and the end of the program for an unknown pair.
#include <gtest/gtest.h>
#include <unistd.h>

#include "graphics/graphics.h"

namespace {

// Known pairs fill in x and y and give true; pairs outside the table give false.
TEST(Resolutions, ScreenSizeTable) {
  struct Case {
    int adapter, mode;
    float x, y;
  } cases[] = {
      {1, 0, 320, 200}, {1, 3, 320, 200},  {1, 4, 640, 200},  {2, 5, 640, 480}, {3, 1, 640, 350},
      {5, 0, 640, 350}, {6, 0, 1024, 768}, {7, 0, 720, 348},  {8, 5, 640, 400}, {9, 0, 640, 200},
      {9, 1, 640, 350}, {9, 2, 640, 480},  {10, 0, 720, 350},
  };
  for (const Case& c : cases) {
    // Set to zero for each case, so that a size left by the case before cannot pass for a result.
    float x = 0;
    float y = 0;
    ASSERT_TRUE(graphics::screen_size(c.adapter, c.mode, x, y)) << c.adapter << "/" << c.mode;
    EXPECT_EQ(x, c.x) << c.adapter << "/" << c.mode;
    EXPECT_EQ(y, c.y) << c.adapter << "/" << c.mode;
  }
  float x = 0;
  float y = 0;
  // The refused pairs lie just past the modes listed above for adapters 9 and 3, then past the
  // last adapter, then below zero.
  EXPECT_FALSE(graphics::screen_size(9, 3, x, y));
  EXPECT_FALSE(graphics::screen_size(3, 2, x, y));
  EXPECT_FALSE(graphics::screen_size(11, 0, x, y));
  EXPECT_FALSE(graphics::screen_size(-2, 0, x, y));
}

TEST(Resolutions, SetsTheScreenSize) {
  graphics::screen.graphics_adapter = 9;
  graphics::screen.graphics_mode = 0;
  graphics::resolutions();
  EXPECT_EQ(graphics::screen.x_res, 640);
  EXPECT_EQ(graphics::screen.y_res, 200);
  // There is no fixture here, so the test itself has to clear the shared screen record.
  graphics::screen_reset();
}

TEST(ResolutionsDeathTest, UnknownPairEndsTheProgramWithStatusZero) {
  graphics::screen.graphics_adapter = 9;
  graphics::screen.graphics_mode = 3;
  // The message is for standard output; send it where the death test looks.
  EXPECT_EXIT(
      {
        dup2(2, 1);
        graphics::resolutions();
      },
      ::testing::ExitedWithCode(0),
      "\n\nUnable to proceed.\nRequires CGA, MCGA, EGA, EGA64, EGAMONO, IBM8514, HERCMONO\nATT400, "
      "VGA or PC3270 adapter; with appropriate monitor.\n");
  // The program's end happens in the child process; the pair set above is still in this process
  // and has to be cleared here.
  graphics::screen_reset();
}

}  // namespace
