// The texts of a display's picture in half blocks (80 x 24 cells, the
// terminal's rows above its status line) against those the GIF of the same
// screen shows: every text whole, on a row of its own glyphs and bar, and no
// cell that shows a text's pixels as blocks or a character no text has.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <string>
#include <vector>

#include "displays/bars.h"
#include "displays/bars_layout.h"
#include "displays/batch.h"
#include "displays/trace.h"
#include "gif_pixels.h"
#include "graphics/graphics.h"
#include "graphics/world.h"
#include "platform/console/block_texts.h"
#include "platform/console/cp437.h"
#include "platform/console/graphics_encoders.h"
#include "platform/device/device.h"
#include "support/scratch_dir.h"

namespace displays {
namespace {

using displays_test::GifPixels;
using displays_test::read_gif;
using testing_support::ScratchDir;

constexpr int kCols = 80, kRows = 24;
constexpr int kPixelsPerRow = 480 / kRows;

class HalfBlockTexts : public ::testing::Test {
 protected:
  void SetUp() override { reset_all(); }
  void TearDown() override {
    batch_close_screen();
    reset_all();
  }
  static void reset_all() {
    population_reset();
    shell::shared_reset();
    bars_reset();
    graphics::plot_reset();
    graphics::screen_reset();
    device::device_reset();
  }
  GifPixels save(const std::string& name) {
    const std::string path = dir.path() + "/" + name;
    EXPECT_EQ(batch_write_gif(path), "");
    return read_gif(path);
  }
  // The texts of the screen as the GIF shows them: each noted text must be
  // what its pixels in the GIF are (drawn alone on a clear screen, the same
  // pixels come out where it stands).
  std::vector<console::TextLabel> gif_texts() {
    const console::Framebuffer shown = device::device_state.fb;
    const GifPixels gif = save("screen.gif");
    std::vector<console::TextLabel> texts;
    for (const console::TextLabel& l : shown.labels) {
      device::cleardevice();
      device::settextstyle(0, 0, l.size);
      device::setcolor(l.colour);
      device::outtextxy(l.x, l.y, l.text.c_str());
      const GifPixels alone = save("alone.gif");
      const int step = 8 * l.size;
      bool same = true;
      for (int y = l.y; y < l.y + step && y < gif.height; ++y) {
        for (int x = l.x; x < l.x + step * static_cast<int>(l.text.size()) && x < gif.width; ++x) {
          same = same && (alone.at(x, y) != l.colour || gif.at(x, y) == l.colour);
        }
      }
      if (same) {
        texts.push_back(l);
      }
    }
    device::device_state.fb = shown;
    return texts;
  }
  static std::string row_text(const std::vector<console::BlockCell>& cells, int row) {
    std::string out;
    for (int c = 0; c < kCols; ++c) {
      const char32_t ch = cells[static_cast<std::size_t>(row) * kCols + c].ch;
      out += ch == U'\u2580' ? '#' : static_cast<char>(ch);
    }
    return out;
  }
  // The row (the first) whose text shows `text` as a word, -1 for none.
  static int row_of(const std::vector<console::BlockCell>& cells, const std::string& text) {
    for (int r = 0; r < kRows; ++r) {
      const std::string row = " " + row_text(cells, r) + " ";
      for (std::size_t at = row.find(text); at != std::string::npos; at = row.find(text, at + 1)) {
        if (!std::isalnum(static_cast<unsigned char>(row[at - 1])) &&
            !std::isalnum(static_cast<unsigned char>(row[at + text.size()]))) {
          return r;
        }
      }
    }
    return -1;
  }
  // No cell under a text's glyphs shows blocks: a glyph in blocks is a
  // stray dotted cell.
  static void expect_no_glyph_blocks(const std::vector<console::BlockCell>& cells,
                                     const std::vector<console::TextLabel>& texts) {
    for (const console::TextLabel& l : texts) {
      const int step = 8 * l.size;
      for (int i = 0; i < static_cast<int>(l.text.size()); ++i) {
        if (l.text[static_cast<std::size_t>(i)] == ' ') {
          continue;
        }
        const int x = l.x + i * step + step / 2, y = l.y + step / 2;
        const console::BlockCell& cell =
            cells[static_cast<std::size_t>(y / kPixelsPerRow) * kCols + x * kCols / 640];
        EXPECT_NE(cell.ch, U'\u2580') << "under \"" << l.text << "\" character " << i;
      }
    }
  }
  ScratchDir dir;
  DisplayDriver batch{true, 0, {}};
};

// 24 bars of 18 pixels over 22 rows of 20: the labels of two pairs fall on
// one row and share it, side by side, each pair on a row both bars reach.
TEST_F(HalfBlockTexts, BarsLabelsAreAllOnTheRowsOfTheirBars) {
  std::string summary =
      "num_sp = 24  sctime = 0  stime = 0  update = 0\n"
      "classes\tmin\tmax\tend\tbeg\n";
  std::string events;
  for (int size = 100; size < 124; ++size) {
    summary += "0" + std::to_string(size) + "---\t0\t4\t1\t1\n";
    events += "1 b " + std::to_string(size) + "\n";
  }
  dir.write("run_info", summary);
  dir.write("break.1", events);
  ASSERT_TRUE(batch_open_screen(480));
  BarsValues v;
  v.directory = dir.path();
  v.xaxis = "pop";
  v.genotypes = 0;
  v.udisplay = 0;
  ASSERT_EQ(bars_replay(v, batch).error, "");
  const std::vector<console::TextLabel> texts = gif_texts();
  const auto cells = console::half_block_cells(device::device_state.fb, kCols, kRows);

  int bars = 0;
  std::vector<int> labels_on_row(kRows);
  for (const console::TextLabel& l : texts) {
    const int row = row_of(cells, l.text);
    ASSERT_GE(row, 0) << "\"" << l.text << "\" is not on the screen";
    if (l.text.rfind("T =", 0) == 0 || l.text.rfind("N_max", 0) == 0 || l.y == 10) {
      continue;  // the top line: "T =", the time, the scale
    }
    // the bars, largest size first
    ASSERT_EQ(l.text, std::to_string(123 - bars));
    const BarRows b = bar_rows(bars++);
    EXPECT_GE(row, b.top / kPixelsPerRow) << l.text;
    EXPECT_LE(row, b.bottom / kPixelsPerRow) << l.text;
    ++labels_on_row[static_cast<std::size_t>(row)];
  }
  EXPECT_EQ(bars, 24);
  EXPECT_EQ(std::count(labels_on_row.begin(), labels_on_row.end(), 2), 2);
  expect_no_glyph_blocks(cells, texts);
}

// Trace's time value is drawn over the "0" of "T = 0": the half blocks show
// the value alone after "T =", as the GIF does.
TEST_F(HalfBlockTexts, TraceShowsTheTimeValueAloneAfterItsLabel) {
  dir.write("run_info",
            "num_sp = 2  sctime = 0  stime = 0  update = 0\n"
            "classes\tmin\tmax\tend\tbeg\n"
            "0080---\t0\t4\t1\t1\n"
            "0045---\t0\t2\t0\t0\n");
  dir.write("break.1", "0 b 80\n1e8480 b 45\n1 b 80\n");  // to 2 million
  ASSERT_TRUE(batch_open_screen(480));
  TraceValues v;
  v.directory = dir.path();
  v.gen_x = "80";
  v.gen_y = "45";
  v.genotypes = 0;
  ASSERT_EQ(trace_replay(v, batch).error, "");
  const std::vector<console::TextLabel> texts = gif_texts();
  const auto cells = console::half_block_cells(device::device_state.fb, kCols, kRows);
  const std::string top = row_text(cells, 0);
  EXPECT_EQ(top.substr(0, 12), "#T =#   #2  ") << top;
  EXPECT_EQ(row_of(cells, "0"), -1) << "a stale 0: " << top;
  for (const console::TextLabel& l : texts) {
    if (l.text != "T = 0") {
      EXPECT_GE(row_of(cells, l.text), 0) << "\"" << l.text << "\" is not on the screen";
    }
  }
  expect_no_glyph_blocks(cells, texts);
}

}  // namespace
}  // namespace displays
