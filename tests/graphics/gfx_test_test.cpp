// "quorin gfx-test" run as a program, its card read back from the GIF.
#include <gif_lib.h>
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "support/scratch_dir.h"

namespace {

int run(const std::string& args) {
  std::string command = std::string(QUORIN_BINARY) + " gfx-test " + args + " 2>/dev/null";
  int status = std::system(command.c_str());
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

class GfxTest : public ::testing::Test {
 protected:
  testing_support::ScratchDir scratch;
  std::string dir = scratch.path();
};

// The card read back: the screen's size, the sixteen colours as bars along
// the bottom, the lines reaching the top corners, white text in the title.
TEST_F(GfxTest, CardReadsBack) {
  for (int lines : {480, 350, 200}) {
    SCOPED_TRACE(lines);
    std::string file = dir + "/card" + std::to_string(lines) + ".gif";
    ASSERT_EQ(run("--gif " + file + " --screen " + std::to_string(lines)), 0);
    int error = 0;
    GifFileType* gif = DGifOpenFileName(file.c_str(), &error);
    ASSERT_NE(gif, nullptr);
    ASSERT_EQ(DGifSlurp(gif), GIF_OK);
    EXPECT_EQ(gif->SWidth, 640);
    EXPECT_EQ(gif->SHeight, lines);
    ASSERT_EQ(gif->SColorMap->ColorCount, 16);
    const GifByteType* px = gif->SavedImages[0].RasterBits;
    for (int c = 0; c < 16; ++c) {
      EXPECT_EQ(px[(lines - 2) * 640 + c * 40 + 30], c) << "bar " << c;
    }
    EXPECT_EQ(px[0], 7);
    EXPECT_EQ(px[639], 7);
    EXPECT_EQ(px[(lines / 2) * 640 + 2], 7);  // the line to the middle of the left edge
    int white = 0;
    for (int i = 0; i < 640 * 30; ++i) {
      white += px[i] == 15;
    }
    EXPECT_GT(white, 100);
    DGifCloseFile(gif, &error);
  }
}

TEST_F(GfxTest, BadArguments) {
  EXPECT_EQ(run(""), 2);
  EXPECT_EQ(run("--gif " + dir + "/x.gif --screen 768"), 2);
  EXPECT_EQ(run("--gif " + dir + "/x.gif --screen 4294967776"), 2);  // 480 in the low 32 bits
  EXPECT_EQ(run("--gif " + dir + "/no/such/x.gif"), 1);
  EXPECT_TRUE(std::filesystem::is_empty(dir));
}

}  // namespace
