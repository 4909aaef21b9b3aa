// World to screen: the pixel table of the Trace view window on 480-, 350-
// and 200-line screens, shrink, aspect correction and truncation toward zero.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "graphics/graphics.h"
#include "graphics/world.h"
#include "platform/device/device.h"

namespace {

class World : public ::testing::Test {
 protected:
  void SetUp() override { open(480); }
  void TearDown() override {
    device::device_reset();
    graphics::plot_reset();
    graphics::screen_reset();
  }

  // A screen of the given height, with the plot state at its start values.
  static void open(int lines) {
    // The resets come first, so the chosen height and the start values of the plot hold for the
    // new screen, even when a test calls open again.
    device::device_reset();
    graphics::plot_reset();
    device::device_select_screen(lines);
    // With DETECT, initgraph writes back the driver and mode it chose. Those go into the screen
    // record, and resolutions then works out the size from them, so it has to come last.
    int driver = device::DETECT;
    int mode = 0;
    device::initgraph(&driver, &mode, "");
    graphics::screen.graphics_adapter = driver;
    graphics::screen.graphics_mode = mode;
    graphics::resolutions();
  }
  // Where sline puts the pen for world point (x, y).
  static std::pair<int, int> pen(float x, float y) {
    graphics::point p{x, y};
    graphics::sline(&p);
    return {device::device_state.cur_x, device::device_state.cur_y};
  }
  // Scales about the middle of the top edge. With s = 0.5, x runs from 0.25 to 0.75 and y from 0.5
  // to 1, so the room gained is at both sides and below.
  static void shrink(float s) {
    graphics::plot.xln = s;
    graphics::plot.yln = s;
    graphics::plot.xo = (1 - s) / 2;
    graphics::plot.yo = 1 - s;
  }
};

TEST_F(World, TracePixelsOnEachScreen) {
  struct Case {
    int lines;
    float shrink;
    float x, y;
    int px, py;
  } cases[] = {
      {480, 1, 0, 0, 111, 458},   {480, 1, 1, 1, 527, 41},        {480, 1, 0.5f, 0.5f, 319, 249},
      {200, 1, 0, 0, 111, 190},   {200, 1, 1, 1, 527, 17},        {480, 0.5f, 0, 0, 215, 249},
      {480, 0.5f, 1, 1, 423, 41}, {350, 1, 0.5f, 0.5f, 319, 182},
  };
  // The view is 1.1 wide and 1.15 high, so it is widened to 1.15 / 0.75 = 1.533, from -0.267 to
  // 1.267. World x 0 then falls at 0.267 / 1.533 * 639 = 111.1, pixel 111. On 480 lines y 0 falls
  // at 479 - 0.05 / 1.15 * 479 = 458.2, pixel 458.
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message()
                 << c.lines << " lines, shrink " << c.shrink << ", (" << c.x << ", " << c.y << ")");
    open(c.lines);
    // Has to follow open, which puts the plot state back to its start values.
    shrink(c.shrink);
    EXPECT_EQ(pen(c.x, c.y), std::make_pair(c.px, c.py));
  }
}

TEST_F(World, ShrinkKeepsTheTopEdge) {
  shrink(0.5f);
  graphics::point p{0, 0};
  graphics::point t = graphics::rotr(&p);
  EXPECT_FLOAT_EQ(t.x, 0.25f);
  EXPECT_FLOAT_EQ(t.y, 0.5f);
  p = {1, 1};
  t = graphics::rotr(&p);
  EXPECT_FLOAT_EQ(t.x, 0.75f);
  EXPECT_FLOAT_EQ(t.y, 1.0f);
}

TEST_F(World, AspectCorrectionLeavesTheViewWindow) {
  graphics::point p{0, 0};
  graphics::coords(&p);
  EXPECT_FLOAT_EQ(graphics::plot.xnvf, -0.05f);
  EXPECT_FLOAT_EQ(graphics::plot.xxvf, 1.05f);
  EXPECT_FLOAT_EQ(graphics::plot.ynvf, -0.05f);
  EXPECT_FLOAT_EQ(graphics::plot.yxvf, 1.1f);
  // A wide window is raised: 0..2 across, 0..1 up becomes -0.25..1.25 up.
  graphics::plot.xnvf = 0;
  // At a ratio of 0.75 a width of 2 needs a height of 1.5, which is centred on 0.5. So y = -0.25
  // lands on the bottom row, 479.
  graphics::plot.xxvf = 2;
  graphics::plot.ynvf = 0;
  graphics::plot.yxvf = 1;
  p = {0, -0.25f};
  graphics::point s = graphics::coords(&p);
  EXPECT_FLOAT_EQ(s.x, 0);
  EXPECT_FLOAT_EQ(s.y, 479);
}

TEST_F(World, WindowOfExactRatioIsUsedUnchanged) {
  graphics::plot.xnvf = 0;
  graphics::plot.xxvf = 1;
  graphics::plot.ynvf = 0;
  graphics::plot.yxvf = 0.75f;
  // Screen rows count downward, so the lowest world y is on row 479 and the highest on row 0.
  EXPECT_EQ(pen(0, 0), std::make_pair(0, 479));
  EXPECT_EQ(pen(1, 0.75f), std::make_pair(639, 0));
}

TEST_F(World, PixelsTruncateTowardZero) {
  graphics::plot.xnvf = 0;
  graphics::plot.xxvf = 1;
  graphics::plot.ynvf = 0;
  graphics::plot.yxvf = 0.75f;
  // x maps to about -0.7 and y to about 479.7 and -1.5.
  float x = -0.7f / 639;
  graphics::point p{x, 0};
  EXPECT_NEAR(graphics::coords(&p).x, -0.7f, 1e-4);
  // 479.7 becomes 479, where rounding would give 480. Below, -0.7 becomes 0 and -1.5 becomes -1,
  // where rounding down would give -1 and -2.
  EXPECT_EQ(pen(x, -0.7f * 0.75f / 479).second, 479);
  EXPECT_EQ(pen(x, 0.75f + 1.5f * 0.75f / 479), std::make_pair(0, -1));
}

TEST_F(World, ClineDrawsInTheCurrentColourAndClips) {
  device::setcolor(14);
  graphics::point a{0, 0};
  graphics::point b{1, 1};
  graphics::sline(&a);
  graphics::cline(&b);
  EXPECT_EQ(device::getpixel(111, 458), 14);
  EXPECT_EQ(device::getpixel(527, 41), 14);
  EXPECT_EQ(device::device_state.cur_x, 527);
  // Far outside the unit square: drawn where it maps, cut at the edge.
  graphics::point far{1e30f, 1};
  // The line starts at the pen, (527, 41), and y stays 1, so it runs along row 41 to the last
  // column, 639.
  graphics::cline(&far);
  EXPECT_EQ(device::getpixel(639, 41), 14);
}

TEST_F(World, PointsThatAreNotNumbersAreSkipped) {
  graphics::point a{0, 0};
  graphics::sline(&a);
  graphics::point bad{std::numeric_limits<float>::quiet_NaN(), 0.5f};
  graphics::cline(&bad);
  graphics::sline(&bad);
  // Neither call moved the pen: it is still at the pixel of world point (0, 0).
  EXPECT_EQ(device::device_state.cur_x, 111);
  EXPECT_EQ(device::device_state.cur_y, 458);
}

}  // namespace
