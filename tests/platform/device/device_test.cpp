// The device operations: the detected screen, mode switches and their resets,
// inclusive bars, one-pixel clipped lines, text that leaves its background,
// and the version bump the console relies on.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/console/console.h"
#include "platform/device/device.h"
#include "platform/device/font8x8.h"

namespace {

// Records the modes the device asks the console for.
class ModeLog : public console::Console {
 public:
  explicit ModeLog(std::vector<console::Mode>* log) : log_(log) {}
  int read_key() override { return 0; }
  bool key_waiting() override { return false; }
  void beep() override {}
  void set_mode(console::Mode mode) override { log_->push_back(mode); }
  void present() override {}
  void restore() override {}

 private:
  std::vector<console::Mode>* log_;
};

class Device : public ::testing::Test {
 protected:
  void SetUp() override {
    console::install(std::make_unique<ModeLog>(&modes));
    device::device_reset();
    open(480);
  }
  void TearDown() override { device::device_reset(); }

  void open(int lines) {
    ASSERT_TRUE(device::device_select_screen(lines));
    int driver = device::DETECT;
    int mode = 0;
    device::initgraph(&driver, &mode, "");
    ASSERT_EQ(driver, device::VGA);
  }
  static int px(int x, int y) { return device::getpixel(x, y); }
  // The set pixels of the screen as "x,y" strings, for comparing shapes.
  static std::vector<std::string> lit() {
    std::vector<std::string> out;
    for (int y = 0; y <= device::getmaxy(); ++y) {
      for (int x = 0; x <= device::getmaxx(); ++x) {
        if (px(x, y) != 0) {
          out.push_back(std::to_string(x) + "," + std::to_string(y));
        }
      }
    }
    return out;
  }

  std::vector<console::Mode> modes;
};

TEST_F(Device, DetectsTheChosenScreen) {
  struct Case {
    int lines;
    int mode;
  } cases[] = {{480, device::VGAHI}, {350, device::VGAMED}, {200, device::VGALO}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.lines);
    open(c.lines);
    int driver = 0;
    int mode = 0;
    device::detectgraph(&driver, &mode);
    EXPECT_EQ(driver, device::VGA);
    EXPECT_EQ(mode, c.mode);
    EXPECT_EQ(device::getmaxx(), 639);
    EXPECT_EQ(device::getmaxy(), c.lines - 1);
    EXPECT_EQ(console::framebuffer(), &device::device_state.fb);
  }
  EXPECT_FALSE(device::device_select_screen(768));
  EXPECT_EQ(device::getmaxcolor(), 15);
}

TEST_F(Device, InitgraphRefusesOtherAdaptersAndModes) {
  int driver = device::CGA;
  int mode = 0;
  device::initgraph(&driver, &mode, "c:/tc/bgi");
  EXPECT_EQ(driver, device::grNotDetected);
  driver = device::VGA;
  mode = 3;
  device::initgraph(&driver, &mode, "");
  EXPECT_EQ(driver, device::grInvalidMode);
}

TEST_F(Device, ModesSwitchTheConsole) {
  modes.clear();
  device::restorecrtmode();
  device::setgraphmode(device::VGALO);
  EXPECT_EQ(device::getmaxy(), 199);
  device::closegraph();
  EXPECT_EQ(modes, (std::vector<console::Mode>{console::Mode::kText, console::Mode::kGraphics,
                                               console::Mode::kText}));
  EXPECT_EQ(console::framebuffer(), nullptr);
}

TEST_F(Device, SetgraphmodeClearsAndResets) {
  device::setfillstyle(device::SOLID_FILL, 4);
  device::bar(0, 0, 639, 479);
  device::setcolor(3);
  device::settextstyle(0, 0, 2);
  device::moveto(100, 100);
  std::uint64_t before = device::device_state.fb.version;
  device::setgraphmode(device::VGAHI);
  EXPECT_GT(device::device_state.fb.version, before);
  EXPECT_TRUE(lit().empty());
  EXPECT_EQ(device::device_state.color, 15);
  EXPECT_EQ(device::device_state.fill_color, 15);
  EXPECT_EQ(device::device_state.text_size, 1);
  device::lineto(2, 0);  // from (0, 0): the position was reset too
  EXPECT_EQ(lit(), (std::vector<std::string>{"0,0", "1,0", "2,0"}));
  EXPECT_EQ(px(0, 0), 15);
}

TEST_F(Device, BarCornersAreInclusive) {
  device::setfillstyle(device::SOLID_FILL, 7);
  device::bar(4, 5, 2, 3);  // corners in either order
  EXPECT_EQ(lit(), (std::vector<std::string>{"2,3", "3,3", "4,3", "2,4", "3,4", "4,4", "2,5", "3,5",
                                             "4,5"}));
  EXPECT_EQ(px(3, 4), 7);
  device::setfillstyle(device::SOLID_FILL, 0);  // colour 0 erases
  device::bar(3, 3, 3, 5);
  EXPECT_EQ(px(3, 4), 0);
  EXPECT_EQ(px(2, 4), 7);
}

TEST_F(Device, BarIsClippedAtTheEdges) {
  device::setfillstyle(device::SOLID_FILL, 2);
  device::bar(-10, -10, 0, 1);
  device::bar(639, 479, 5000, 5000);
  device::bar(700, 10, 800, 20);  // wholly off the screen
  EXPECT_EQ(lit(), (std::vector<std::string>{"0,0", "0,1", "639,479"}));
}

TEST_F(Device, LinesAreOnePixelWide) {
  device::setcolor(5);
  device::moveto(0, 0);
  device::lineto(4, 2);
  EXPECT_EQ(lit(), (std::vector<std::string>{"0,0", "1,1", "2,1", "3,2", "4,2"}));
  EXPECT_EQ(device::device_state.cur_x, 4);
  EXPECT_EQ(device::device_state.cur_y, 2);
  device::cleardevice();
  device::moveto(7, 9);
  device::lineto(7, 6);
  EXPECT_EQ(lit(), (std::vector<std::string>{"7,6", "7,7", "7,8", "7,9"}));
}

// A line that runs off the screen shows the same pixels as the part of it on
// the screen, and far-away end points do not cost a long walk.
TEST_F(Device, LinesAreClippedAtTheEdges) {
  device::moveto(0, 0);
  device::lineto(639, 479);
  std::vector<std::string> inside = lit();
  device::cleardevice();
  device::moveto(-639, -479);
  device::lineto(1278, 958);
  EXPECT_EQ(lit(), inside);

  device::cleardevice();
  device::moveto(-2000000000, 100);
  device::lineto(2000000000, 100);
  EXPECT_EQ(lit().size(), 640u);
  device::cleardevice();
  device::moveto(-5, -5);
  device::lineto(-1, -300);
  EXPECT_TRUE(lit().empty());
}

// Text at size n paints an n x n square for every set pixel of the glyph and
// leaves the rest of its cell as it was.
TEST_F(Device, TextLeavesItsBackground) {
  for (int size : {1, 2}) {
    SCOPED_TRACE(size);
    device::cleardevice();
    device::setfillstyle(device::SOLID_FILL, 3);
    device::bar(0, 0, 100, 100);
    device::setcolor(14);
    device::settextstyle(0, 0, size);
    device::outtextxy(10, 20, "A\x1e");
    for (int glyph = 0; glyph < 2; ++glyph) {
      const std::uint8_t* rows = device::kFont8x8[glyph == 0 ? 'A' : 0x1e];
      for (int y = 0; y < 8 * size; ++y) {
        for (int x = 0; x < 8 * size; ++x) {
          bool set = (rows[y / size] & (0x80 >> (x / size))) != 0;
          ASSERT_EQ(px(10 + glyph * 8 * size + x, 20 + y), set ? 14 : 3) << x << "," << y;
        }
      }
    }
    EXPECT_EQ(px(10 + 16 * size, 20), 3);
  }
}

TEST_F(Device, FontHasTheScreenGlyphs) {
  EXPECT_EQ(std::vector<int>(device::kFont8x8[' '], device::kFont8x8[' '] + 8),
            std::vector<int>(8, 0));
  // 0x1E, the triangle of the instruction line, points up: wider below its top.
  const std::uint8_t* up = device::kFont8x8[0x1e];
  int top = 0;
  while (up[top] == 0) {
    ++top;
  }
  EXPECT_LT(__builtin_popcount(up[top]), __builtin_popcount(up[top + 2]));
  // Every printable ASCII character but the space has pixels.
  for (int c = '!'; c <= '~'; ++c) {
    int bits = 0;
    for (int r = 0; r < 8; ++r) {
      bits += __builtin_popcount(device::kFont8x8[c][r]);
    }
    EXPECT_GT(bits, 0) << static_cast<char>(c);
  }
}

TEST_F(Device, TextIsClippedAtTheEdges) {
  device::settextstyle(0, 0, 2);
  device::outtextxy(630, 470, "MM");
  device::outtextxy(-12, -12, "M");
  for (const std::string& p : lit()) {
    int x = std::stoi(p);
    int y = std::stoi(p.substr(p.find(',') + 1));
    EXPECT_TRUE((x >= 630 && y >= 470) || (x < 4 && y < 4)) << p;
  }
  EXPECT_FALSE(lit().empty());
}

TEST_F(Device, DrawingBumpsTheVersion) {
  struct Op {
    const char* name;
    void (*run)();
  } ops[] = {
      {"bar", [] { device::bar(1, 1, 2, 2); }},
      {"lineto", [] { device::lineto(5, 5); }},
      {"outtextxy", [] { device::outtextxy(0, 0, "x"); }},
      {"cleardevice", [] { device::cleardevice(); }},
      {"putpixel", [] { device::putpixel(3, 3, 1); }},
  };
  for (const Op& op : ops) {
    std::uint64_t before = device::device_state.fb.version;
    op.run();
    EXPECT_GT(device::device_state.fb.version, before) << op.name;
  }
}

TEST_F(Device, PixelsOffTheScreenReadAsZero) {
  device::putpixel(-1, 0, 9);
  device::putpixel(640, 0, 9);
  device::putpixel(0, 480, 9);
  EXPECT_TRUE(lit().empty());
  EXPECT_EQ(px(0, 480), 0);
  EXPECT_EQ(px(-1, -1), 0);
  device::putpixel(639, 479, 9);
  EXPECT_EQ(px(639, 479), 9);
}

// A row read at once holds what getpixel reads pixel by pixel, 0 past the
// screen's edge and on rows beyond it (the dumps read a 350-line screen as
// 480 rows).
TEST_F(Device, RowsReadAsTheirPixels) {
  open(350);
  device::putpixel(0, 3, 7);
  device::putpixel(639, 3, 12);
  device::putpixel(5, 349, 9);
  for (int y : {-1, 0, 3, 349, 350, 479}) {
    std::vector<std::uint8_t> row(700, 0xEE);
    device::getrow(y, row.data(), 700);
    for (int x = 0; x < 700; ++x) {
      ASSERT_EQ(row[x], px(x, y)) << x << "," << y;
    }
  }
  std::vector<std::uint8_t> part(4, 0xEE);
  device::getrow(3, part.data(), 3);
  EXPECT_EQ(part, (std::vector<std::uint8_t>{7, 0, 0, 0xEE}));  // nothing past the width
}

}  // namespace
