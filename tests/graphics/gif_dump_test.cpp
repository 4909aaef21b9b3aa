// The GIF dump read back with giflib's decoder: format, map, pixels, the
// screen left as it was, unsupported adapters, and failures that leave no
// half-written file.
#include <gif_lib.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "graphics/gif_dump.h"
#include "platform/device/device.h"
#include "support/full_disk.h"
#include "support/scratch_dir.h"

namespace {

namespace fs = std::filesystem;

std::string slurp(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), {}};
}

// A GIF read back with giflib's decoder; closed when it goes.
struct Decoded {
  explicit Decoded(const std::string& path) {
    int error = 0;
    gif = DGifOpenFileName(path.c_str(), &error);
    if (gif != nullptr && DGifSlurp(gif) != GIF_OK) {
      DGifCloseFile(gif, &error);
      gif = nullptr;
    }
  }
  ~Decoded() {
    int error = 0;
    if (gif != nullptr) {
      DGifCloseFile(gif, &error);
    }
  }
  GifFileType* gif = nullptr;
};

class GifDump : public ::testing::Test {
 protected:
  void SetUp() override {
    file = dir + "/image.gif";
    open(480);
    graphics::gif_dump_reset();
  }
  void TearDown() override { device::device_reset(); }

  static void open(int lines) {
    device::device_reset();
    device::device_select_screen(lines);
    int driver = device::DETECT;
    int mode = 0;
    device::initgraph(&driver, &mode, "");
  }
  // Every colour as a stripe, something in the marked columns, a line.
  static void draw_card() {
    for (int c = 0; c < 16; ++c) {
      device::setfillstyle(device::SOLID_FILL, c);
      device::bar(c * 40, 0, c * 40 + 39, device::getmaxy());
    }
    device::setcolor(14);
    device::moveto(0, 0);
    device::lineto(639, device::getmaxy());
    device::putpixel(1, 7, 15);
  }
  std::vector<std::string> files_here() const {
    std::vector<std::string> names;
    for (const auto& e : fs::directory_iterator(dir)) {
      names.push_back(e.path().filename().string());
    }
    return names;
  }

  testing_support::ScratchDir scratch;
  std::string dir = scratch.path();
  std::string file;
};

TEST_F(GifDump, WritesTheScreenAsGif87a) {
  draw_card();
  std::vector<std::uint8_t> before = device::device_state.fb.pixels;
  ASSERT_EQ(graphics::DumpScreen2Gif(file.c_str(), 9, 2, 2, 2), 0);
  EXPECT_EQ(device::device_state.fb.pixels, before);  // the progress mark is gone
  EXPECT_EQ(slurp(file).substr(0, 6), "GIF87a");

  Decoded d(file);
  ASSERT_NE(d.gif, nullptr);
  GifFileType* g = d.gif;
  EXPECT_EQ(g->SWidth, 640);
  EXPECT_EQ(g->SHeight, 480);
  EXPECT_EQ(g->SBackGroundColor, 0);
  EXPECT_EQ(g->SColorResolution, 4);
  ASSERT_NE(g->SColorMap, nullptr);
  ASSERT_EQ(g->SColorMap->ColorCount, 16);
  for (int i = 0; i < 16; ++i) {
    const GifColorType& got = g->SColorMap->Colors[i];
    const graphics::GifRgb& want = graphics::EGAColorMap[i];
    EXPECT_TRUE(got.Red == want.red && got.Green == want.green && got.Blue == want.blue) << i;
  }
  EXPECT_EQ(g->SColorMap->Colors[14].Blue, 85);
  ASSERT_EQ(g->ImageCount, 1);
  EXPECT_EQ(g->ExtensionBlockCount, 0);
  const SavedImage& im = g->SavedImages[0];
  EXPECT_EQ(im.ExtensionBlockCount, 0);
  EXPECT_EQ(im.ImageDesc.Left, 0);
  EXPECT_EQ(im.ImageDesc.Top, 0);
  EXPECT_EQ(im.ImageDesc.Width, 640);
  EXPECT_EQ(im.ImageDesc.Height, 480);
  EXPECT_FALSE(im.ImageDesc.Interlace);
  EXPECT_EQ(im.ImageDesc.ColorMap, nullptr);
  EXPECT_TRUE(std::equal(before.begin(), before.end(), im.RasterBits));

  EXPECT_EQ(graphics::gif_dump.GraphDriver, 9);
  EXPECT_EQ(graphics::gif_dump.GraphMode, 2);
  EXPECT_EQ(graphics::gif_dump.ScreenXMax, 640);
  EXPECT_EQ(graphics::gif_dump.ScreenYMax, 480);
  EXPECT_EQ(graphics::gif_dump.ScreenColorBits, 4);
}

TEST_F(GifDump, SecondDumpReplacesTheFirstWithTheSameBytes) {
  draw_card();
  std::vector<std::uint8_t> before = device::device_state.fb.pixels;
  ASSERT_EQ(graphics::DumpScreen2Gif(file.c_str(), 9, 2, 2, 2), 0);
  std::string first = slurp(file);
  ASSERT_EQ(graphics::DumpScreen2Gif(file.c_str(), 9, 2, 2, 2), 0);
  EXPECT_EQ(slurp(file), first);
  EXPECT_EQ(device::device_state.fb.pixels, before);
  EXPECT_EQ(files_here(), std::vector<std::string>{"image.gif"});
}

TEST_F(GifDump, FileGetsTheUsualPermissions) {
  mode_t old = umask(027);
  int result = graphics::DumpScreen2Gif(file.c_str(), 9, 2, 2, 2);
  umask(old);
  ASSERT_EQ(result, 0);
  struct stat st {};
  ASSERT_EQ(stat(file.c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 0777, 0640u);
}

TEST_F(GifDump, UnsupportedAdaptersTouchNoFile) {
  std::ofstream(file) << "old";
  EXPECT_EQ(graphics::DumpScreen2Gif(file.c_str(), 1, 0, 0, 0), -1);
  EXPECT_EQ(graphics::DumpScreen2Gif(file.c_str(), 9, 3, 3, 3), -1);
  EXPECT_EQ(slurp(file), "old");
  fs::remove(file);
  EXPECT_EQ(graphics::DumpScreen2Gif(file.c_str(), 1, 0, 0, 0), -1);
  EXPECT_TRUE(files_here().empty());
  EXPECT_EQ(graphics::gif_dump.GraphDriver, -1);
}

// Other adapters get their own size, depth and map; indices are cut to the
// depth, and what lies beyond the device's screen reads as colour 0.
TEST_F(GifDump, OtherLayouts) {
  struct Case {
    int adapter, mode;
    int width, height, colours;
    const graphics::GifRgb* map;
  } cases[] = {
      {4, 1, 640, 350, 4, graphics::EGA64ColorMap},
      {5, 0, 640, 350, 2, graphics::MonoChromeColorMap},
      {7, 4, 720, 350, 2, graphics::MonoChromeColorMap},
      {9, 0, 640, 200, 16, graphics::EGAColorMap},
      {999, 7, 800, 600, 16, graphics::EGAColorMap},
  };
  draw_card();
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.adapter << "/" << c.mode);
    ASSERT_EQ(graphics::DumpScreen2Gif(file.c_str(), c.adapter, c.mode, 0, 0), 0);
    Decoded d(file);
    ASSERT_NE(d.gif, nullptr);
    EXPECT_EQ(d.gif->SWidth, c.width);
    EXPECT_EQ(d.gif->SHeight, c.height);
    ASSERT_EQ(d.gif->SColorMap->ColorCount, c.colours);
    for (int i = 0; i < c.colours; ++i) {
      EXPECT_EQ(d.gif->SColorMap->Colors[i].Red, c.map[i].red) << i;
      EXPECT_EQ(d.gif->SColorMap->Colors[i].Blue, c.map[i].blue) << i;
    }
    const GifByteType* raster = d.gif->SavedImages[0].RasterBits;
    for (int y : {0, 199, 349, 599}) {
      for (int x : {0, 1, 45, 599, 639, 719}) {
        if (x < c.width && y < c.height) {
          EXPECT_EQ(raster[y * c.width + x], device::getpixel(x, y) & (c.colours - 1))
              << x << "," << y;
        }
      }
    }
  }
}

// Every layout's dump is, byte for byte, what giflib writes alone when it is
// given the screen's rows (the dump hands giflib codes of its own encoder).
TEST_F(GifDump, DumpsAreTheBytesGiflibWritesAlone) {
  draw_card();
  const std::string reference_file = dir + "/giflib.gif";
  for (auto [adapter, mode] :
       {std::pair{4, 0}, {4, 1}, {5, 0}, {7, 4}, {9, 0}, {9, 1}, {9, 2}, {999, 7}}) {
    SCOPED_TRACE(::testing::Message() << adapter << "/" << mode);
    const graphics::GifLayout layout = *graphics::gif_layout(adapter, mode);
    {
      int error = 0;
      GifFileType* gif = EGifOpenFileName(reference_file.c_str(), false, &error);
      ASSERT_NE(gif, nullptr);
      EGifSetGifVersion(gif, false);
      std::vector<GifColorType> colors;
      for (int i = 0; i < 1 << layout.bits; ++i) {
        colors.push_back({layout.colors[i].red, layout.colors[i].green, layout.colors[i].blue});
      }
      ColorMapObject* map = GifMakeMapObject(1 << layout.bits, colors.data());
      ASSERT_EQ(EGifPutScreenDesc(gif, layout.width, layout.height, layout.bits, 0, map), GIF_OK);
      GifFreeMapObject(map);
      ASSERT_EQ(EGifPutImageDesc(gif, 0, 0, layout.width, layout.height, false, nullptr), GIF_OK);
      std::vector<GifPixelType> row(static_cast<std::size_t>(layout.width));
      for (int y = 0; y < layout.height; ++y) {
        for (int x = 0; x < layout.width; ++x) {
          row[static_cast<std::size_t>(x)] =
              static_cast<GifPixelType>(device::getpixel(x, y) & ((1 << layout.bits) - 1));
        }
        ASSERT_EQ(EGifPutLine(gif, row.data(), layout.width), GIF_OK);
      }
      ASSERT_EQ(EGifCloseFile(gif, &error), GIF_OK);
    }
    ASSERT_EQ(graphics::DumpScreen2Gif(file.c_str(), adapter, mode, 0, 0), 0);
    EXPECT_TRUE(slurp(file) == slurp(reference_file));
  }
}

TEST_F(GifDump, FailedOpenLeavesNothing) {
  std::string missing = dir + "/no/such/dir/image.gif";
  EXPECT_EQ(graphics::DumpScreen2Gif(missing.c_str(), 9, 2, 2, 2), E_GIF_ERR_OPEN_FAILED);
  EXPECT_TRUE(files_here().empty());
}

// A write that fails part-way (here: the file size limit) leaves the earlier
// image.gif as it was, no temporary, and the screen without marks.
TEST_F(GifDump, FailedWriteLeavesTheOldFileAndTheScreen) {
  std::ofstream(file) << "old";
  // Noise does not compress, so the encoder writes well past the limit.
  std::srand(7);
  for (std::uint8_t& p : device::device_state.fb.pixels) {
    p = static_cast<std::uint8_t>(std::rand() & 15);
  }
  std::vector<std::uint8_t> before = device::device_state.fb.pixels;
  int result = 0;
  {
    testing_support::FullDisk full(20000);
    result = graphics::DumpScreen2Gif(file.c_str(), 9, 2, 2, 2);
  }

  EXPECT_GT(result, 0);
  EXPECT_EQ(slurp(file), "old");
  EXPECT_EQ(files_here(), std::vector<std::string>{"image.gif"});
  EXPECT_EQ(device::device_state.fb.pixels, before);
}

// The animation shares the dump's encoder: a looping GIF89a of one image
// per frame, the last one held, and nothing at the path until it is finished.
TEST_F(GifDump, AnimationWritesAFramePerCall) {
  graphics::GifAnimation animation;
  ASSERT_EQ(animation.open(file), "");
  device::putpixel(10, 10, 12);
  animation.frame();
  device::putpixel(10, 10, 3);
  animation.frame();
  // At most the temporary, which has no name where the file system allows it.
  for (const std::string& name : files_here()) {
    EXPECT_NE(name, "image.gif");
  }
  ASSERT_EQ(animation.finish(), "");
  EXPECT_EQ(animation.frames(), 3);

  EXPECT_EQ(slurp(file).substr(0, 6), "GIF89a");
  Decoded d(file);
  ASSERT_NE(d.gif, nullptr);
  ASSERT_EQ(d.gif->ImageCount, 3);
  EXPECT_EQ(d.gif->SavedImages[0].RasterBits[10 * 640 + 10], 12);
  EXPECT_EQ(d.gif->SavedImages[1].RasterBits[10 * 640 + 10], 3);
  GraphicsControlBlock last{};
  ASSERT_EQ(DGifSavedExtensionToGCB(d.gif, 2, &last), GIF_OK);
  EXPECT_EQ(last.DelayTime, 300);
}

// The animation's bytes are those of one giflib handle writing every frame
// in turn, whether its frames are encoded on workers or not: frames of
// noise (whose codes fill the table), stripes and a blank screen.
TEST_F(GifDump, AnimationBytesDoNotDependOnItsEncoders) {
  auto draw = [](int frame) {
    std::srand(static_cast<unsigned>(frame));
    for (std::uint8_t& p : device::device_state.fb.pixels) {
      p = frame % 3 == 0 ? static_cast<std::uint8_t>(std::rand() & 15) : 0;
    }
    if (frame % 3 == 1) {
      draw_card();
    }
  };
  constexpr int kFrames = 7;
  std::string reference_file = dir + "/one-handle.gif";
  {
    int error = 0;
    GifFileType* gif = EGifOpenFileName(reference_file.c_str(), false, &error);
    ASSERT_NE(gif, nullptr);
    EGifSetGifVersion(gif, true);
    GifColorType colors[16];
    for (int i = 0; i < 16; ++i) {
      colors[i] = {graphics::EGAColorMap[i].red, graphics::EGAColorMap[i].green,
                   graphics::EGAColorMap[i].blue};
    }
    ColorMapObject* map = GifMakeMapObject(16, colors);
    ASSERT_EQ(EGifPutScreenDesc(gif, 640, 480, 4, 0, map), GIF_OK);
    GifFreeMapObject(map);
    const unsigned char forever[] = {1, 0, 0};
    EGifPutExtensionLeader(gif, APPLICATION_EXT_FUNC_CODE);
    EGifPutExtensionBlock(gif, 11, "NETSCAPE2.0");
    EGifPutExtensionBlock(gif, 3, forever);
    EGifPutExtensionTrailer(gif);
    for (int f = 0; f <= kFrames; ++f) {
      draw(std::min(f, kFrames - 1));  // the last frame is held
      GraphicsControlBlock gcb{};
      gcb.DisposalMode = DISPOSE_DO_NOT;
      gcb.DelayTime = f == kFrames ? 300 : 10;
      gcb.TransparentColor = NO_TRANSPARENT_COLOR;
      GifByteType ext[4];
      EGifGCBToExtension(&gcb, ext);
      EGifPutExtension(gif, GRAPHICS_EXT_FUNC_CODE, 4, ext);
      ASSERT_EQ(EGifPutImageDesc(gif, 0, 0, 640, 480, false, nullptr), GIF_OK);
      std::vector<GifPixelType> row(640);
      for (int y = 0; y < 480; ++y) {
        std::copy_n(device::device_state.fb.pixels.begin() + y * 640, 640, row.begin());
        ASSERT_EQ(EGifPutLine(gif, row.data(), 640), GIF_OK);
      }
    }
    ASSERT_EQ(EGifCloseFile(gif, &error), GIF_OK);
  }
  const std::string reference = slurp(reference_file);
  for (int threads : {0, 3}) {
    graphics::GifAnimation animation(threads);
    ASSERT_EQ(animation.open(file), "");
    for (int f = 0; f < kFrames; ++f) {
      draw(f);
      animation.frame();
    }
    ASSERT_EQ(animation.finish(), "");
    EXPECT_TRUE(slurp(file) == reference) << threads << " threads";
  }
}

// A write that fails part-way through an animation (the file size limit)
// is reported by finish, whether frames are encoded on workers or not, and
// leaves the earlier file as it was.
TEST_F(GifDump, AnAnimationThatCannotBeWrittenLeavesTheOldFile) {
  std::srand(11);
  for (std::uint8_t& p : device::device_state.fb.pixels) {
    p = static_cast<std::uint8_t>(std::rand() & 15);  // noise: frames that do not compress
  }
  for (int threads : {0, 2}) {
    std::ofstream(file) << "old";
    std::string opened;
    std::string finished;
    {
      testing_support::FullDisk full(300000);  // about two frames of noise
      graphics::GifAnimation animation(threads);
      opened = animation.open(file);
      for (int f = 0; f < 5; ++f) {
        animation.frame();
      }
      finished = animation.finish();
    }
    EXPECT_EQ(opened, "") << threads;
    EXPECT_EQ(finished.rfind("cannot write " + file, 0), 0u) << threads << ": " << finished;
    EXPECT_EQ(slurp(file), "old") << threads;
    EXPECT_EQ(files_here(), std::vector<std::string>{"image.gif"}) << threads;
  }
}

TEST_F(GifDump, AnAnimationNeverFinishedLeavesNothing) {
  {
    graphics::GifAnimation animation;
    ASSERT_EQ(animation.open(file), "");
    animation.frame();
  }
  EXPECT_TRUE(files_here().empty());
}

}  // namespace
