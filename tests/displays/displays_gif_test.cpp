// The three displays replayed headless on tiny runs, checked on the pixels
// of the GIF they leave: bar rows and ends, the maximum mark, the time label,
// the trace pen, and where a diversity curve starts.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "displays/bars.h"
#include "displays/bars_layout.h"
#include "displays/batch.h"
#include "displays/diversity.h"
#include "displays/trace.h"
#include "gif_pixels.h"
#include "graphics/gif_dump.h"
#include "graphics/graphics.h"
#include "graphics/world.h"
#include "platform/device/device.h"
#include "support/scratch_dir.h"

namespace displays {
namespace {

using displays_test::GifPixels;
using displays_test::read_gif;
using testing_support::ScratchDir;

constexpr int kBar = 14;   // bar fill and path colour on sixteen colours
constexpr int kMark = 15;  // maximum marks and text

const char kTwoClasses[] =
    "num_sp = 2  sctime = 0  stime = 0  update = 0\n"
    "classes\tmin\tmax\tend\tbeg\n"
    "0080---\t0\t4\t1\t1\n"
    "0045---\t0\t2\t0\t0\n";

// The numbers a display hands out, as text lines.
struct DataLines : DisplayData {
  std::vector<std::string> lines;
  void bars(std::uint64_t time, std::span<const BarValue> bars) override {
    std::string line = std::to_string(time) + ":";
    for (const BarValue& b : bars) {
      line += " " + std::to_string(b.size) + b.label + "=" + std::to_string(b.count) + "/" +
              std::to_string(b.max_mark);
    }
    lines.push_back(line);
  }
  void trace_point(std::uint64_t time, std::int32_t x, std::int32_t y) override {
    lines.push_back(std::to_string(time) + ": " + std::to_string(x) + "," + std::to_string(y));
  }
  void diversity_point(double time, double x, double y) override {
    char line[96];
    std::snprintf(line, sizeof line, "%g: %g,%g", time, x, y);
    lines.push_back(line);
  }
};

class DisplaysGif : public ::testing::Test {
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
    diversity_reset();
    graphics::plot_reset();
    graphics::screen_reset();
    device::device_reset();
  }
  // Trace of the classes 80 and 45 by population, without genotypes.
  static TraceValues trace_of(const std::string& directory) {
    TraceValues v;
    v.directory = directory;
    v.gen_x = "80";
    v.gen_y = "45";
    v.genotypes = 0;
    return v;
  }
  static DiversityValues diversity_of(const std::string& directory) {
    DiversityValues v;
    v.directory = directory;
    return v;
  }
  // Bars as the shared fields stand, with the form's first bar count.
  static BarsValues bars_of(const std::string& directory) {
    BarsValues v;
    v.directory = directory;
    v.xaxis = shell::shared.pop ? "pop" : "inst";
    v.genotypes = shell::shared.genotypes;
    v.udisplay = shell::shared.udisplay;
    return v;
  }
  GifPixels save() {
    std::string path = dir.path() + "/out.gif";
    EXPECT_EQ(batch_write_gif(path), "");
    return read_gif(path);
  }
  // Whether any pixel of the rectangle (inclusive) has colour c.
  static bool any(const GifPixels& g, int x0, int y0, int x1, int y1, int c) {
    for (int y = y0; y <= y1; ++y) {
      for (int x = x0; x <= x1; ++x) {
        if (g.at(x, y) == c) {
          return true;
        }
      }
    }
    return false;
  }
  // The time field of Bars on a 480-line screen holds exactly what text
  // alone draws there: the value before it was erased.
  void expect_time_label(const GifPixels& g, const char* text) {
    device::cleardevice();
    device::settextstyle(0, 0, 2);
    device::setcolor(kMark);
    device::outtextxy(74, 10, text);
    GifPixels ref = save();
    for (int y = 10; y <= 23; ++y) {
      for (int x = 74; x <= 138; ++x) {
        ASSERT_EQ(g.at(x, y), ref.at(x, y)) << text << " at " << x << "," << y;
      }
    }
  }
  ScratchDir dir;
  DisplayDriver batch{true, 0, {}};
};

TEST_F(DisplaysGif, BarsGrowShrinkAndKeepTheirMaximumMark) {
  dir.write("run_info", kTwoClasses);
  // 80 to 2 (a new million), back to 1; 45 born and dying twice: one below zero.
  dir.write("break.1", "f4240 b 80\n1 d\n1 b 45\n1 d\n1 d\n");
  ASSERT_TRUE(batch_open_screen(480));
  shell::shared.pop = 1;
  ASSERT_EQ(bars_replay(bars_of(dir.path()), batch).error, "");
  GifPixels g = save();
  ASSERT_EQ(g.width, 640);
  // 2 digits in 16-pixel cells + borders: bars start at x = 47; 147.25 pixels a creature.
  EXPECT_EQ(bar_geometry.bas, 47);
  BarRows r0 = bar_rows(0);
  EXPECT_EQ(r0.top, 40);
  EXPECT_EQ(r0.bottom, 53);
  EXPECT_EQ(g.at(47, 40), kBar);
  EXPECT_EQ(g.at(193, 53), kBar);  // one creature: ends at 47 + 147
  EXPECT_EQ(g.at(194, 46), 0);     // the second creature's part is erased...
  EXPECT_EQ(g.at(340, 46), 0);
  EXPECT_EQ(g.at(341, 46), kMark);  // ...its maximum mark stays
  EXPECT_EQ(g.at(100, 39), 0);      // rows outside the bar
  EXPECT_EQ(g.at(100, 54), 0);
  // 45 went below zero: its bar end moved into the label column and erased it.
  BarRows r1 = bar_rows(1);
  EXPECT_EQ(r1.top, 58);
  EXPECT_FALSE(any(g, 0, r1.top, 46, r1.bottom, kMark));
  EXPECT_EQ(g.at(194, r1.top), kMark);  // its maximum mark of one creature
  EXPECT_FALSE(any(g, 47, r1.top, 193, r1.bottom, kBar));
  // The 80 label is still there.
  EXPECT_TRUE(any(g, 10, r0.top, 46, r0.bottom, kMark));

  // The time value: the "0" of the start was erased before "1" was drawn, so
  // the erased field holds exactly what "1" alone draws.
  expect_time_label(g, "1");
}

TEST_F(DisplaysGif, BarsOnA200LineScreenAndDegenerateSummaries) {
  struct Case {
    const char* summary;
    bool udisplay;
  } cases[] = {
      {kTwoClasses, false},
      {"num_sp = 1  sctime = 0  stime = 0  update = 0\nclasses\tmin\tmax\tend\tbeg\n"
       "0080---\t0\t0\t0\t0\n",
       false},  // a maximum of 0
      {"num_sp = 1  sctime = 0  stime = 0  update = 0\nclasses\tmin\tmax\tend\tbeg\n"
       "0080---\t0\t4\t0\t0\n",
       true},  // no window blocks, update display on
      {"num_sp = 1  sctime = 0  stime = 0  update = 1\nclasses\tmin\tmax\tend\tbeg\n"
       "0080---\t0\t4\t0\t0\n"
       "num_sp = 1  sctime = 0  stime = 0  update = 0\nclasses\tmin\tmax\tend\tbeg\n"
       "0080---\t0\t4\t0\t0\n",
       true},  // a run that goes on past the last window block
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.summary);
    reset_all();
    dir.write("run_info", c.summary);
    dir.write("break.1", "0 b 80\nf4240 b 80\nf4240 b 80\nf4240 d 80\n");
    ASSERT_TRUE(batch_open_screen(200));
    shell::shared.pop = 1;
    shell::shared.udisplay = c.udisplay;
    ASSERT_EQ(bars_replay(bars_of(dir.path()), batch).error, "");
    GifPixels g = save();
    ASSERT_EQ(g.height, 480);  // the dump is always the 640 x 480 image
    if (c.summary == kTwoClasses) {
      EXPECT_EQ(bar_rows(0).top, 15);
      EXPECT_EQ(bar_rows(0).bottom, 21);
      // 2 digits in 8-pixel cells: the base at 31; 151.25 pixels a creature.
      EXPECT_EQ(g.at(30, 15), 0);
      EXPECT_EQ(g.at(31, 15), kBar);
      EXPECT_EQ(g.at(483, 21), kBar);  // three creatures at the end
      EXPECT_EQ(g.at(484, 15), 0);
      EXPECT_EQ(g.at(636, 18), kMark);  // the peak of four, 4 pixels short of the edge
      EXPECT_EQ(g.at(31, 22), 0);       // one-pixel gap to the next bar
    }
    EXPECT_FALSE(any(g, 0, 200, 639, 479, kBar));  // nothing below the screen
  }
}

// A random run of four files with window blocks, counts that go below zero,
// classes without bars and a new million every few events: drawing the bars
// and the time only when a frame is wanted, and counting the events between
// as runs out of the decoded batches (headless), must leave the same pixels
// and numbers as drawing every event; by size alone and by genotype, by
// population and by instructions.
TEST_F(DisplaysGif, GatheredBarMovesDrawTheSamePicture) {
  std::uint32_t seed = 12345;
  auto next = [&seed](std::uint32_t n) {
    seed = seed * 1103515245u + 12345u;
    return (seed >> 16) % n;
  };
  const char* names[] = {"0080aaa", "0080aab", "0045aaa", "0123aaa"};
  std::string summary;
  for (int block = 0; block < 3; ++block) {
    char head[100];
    std::snprintf(head, sizeof head, "num_sp = 4  sctime = %d  stime = 0  update = 2\n", 2 * block);
    summary += std::string(head) + "classes\tmin\tmax\tend\tbeg\n";
    for (const char* name : names) {
      summary += std::string(name) + "\t0\t" + std::to_string(5 + next(5)) + "\t0\t" +
                 std::to_string(next(4)) + "\n";
    }
  }
  summary +=
      "num_sp = 1  sctime = 0  stime = 0  update = 0\nclasses\tmin\tmax\tend\tbeg\n"
      "0080aaa\t0\t9\t0\t0\n";
  dir.write("run_info", summary);
  dir.write("run_info.g", summary);
  const char* events_of[] = {"80 aaa", "80 aab", "45 aaa", "123 aaa", "99 aaa", "80 abc"};
  for (int file = 1; file <= 4; ++file) {
    std::string events;
    for (int i = 0; i < (file == 1 ? 10 : 1000); ++i) {  // the first file is read in order
      char line[40];
      std::snprintf(line, sizeof line, "%x %c %s\n", 1000 + next(3000), next(2) ? 'b' : 'd',
                    events_of[next(6)]);
      events += line;
    }
    dir.write("break." + std::to_string(file), events);
  }
  for (int genotypes : {0, 1}) {
    for (int udisplay : {0, 1}) {
      SCOPED_TRACE(testing::Message() << "genotypes " << genotypes << " udisplay " << udisplay);
      std::vector<std::uint8_t> pictures[2];
      DataLines data[2];
      for (int each_event : {0, 1}) {
        reset_all();
        ASSERT_TRUE(batch_open_screen(480));
        shell::shared.pop = genotypes ? 0 : 1;
        shell::shared.inst = genotypes ? 1 : 0;
        shell::shared.genotypes = genotypes;
        shell::shared.udisplay = udisplay;
        DisplayDriver driver{true, each_event, {}};
        if (each_event) {
          driver.frame = [] {};  // a frame after every event draws every move
        }
        driver.data = &data[each_event];
        ASSERT_EQ(bars_replay(bars_of(dir.path()), driver).error, "");
        pictures[each_event] = device::device_state.fb.pixels;
        batch_close_screen();
      }
      EXPECT_TRUE(pictures[0] == pictures[1]);
      ASSERT_FALSE(data[0].lines.empty());
      EXPECT_EQ(data[0].lines.back(), data[1].lines.back());  // the numbers at the end
    }
  }
}

// The events of one million on a bar whose count at the block is 0 or 3:
// each way of going below that count and back, or above, with events of
// another kind (x), which move nothing, among them, leaves the picture that
// drawing every event leaves.
TEST_F(DisplaysGif, QuietRunsDrawWhatEveryEventDraws) {
  for (const char* begin : {"0", "3"}) {
    dir.write("run_info",
              "num_sp = 2  sctime = 0  stime = 0  update = 0\nclasses\tmin\tmax\tend\tbeg\n"
              "0080---\t0\t4\t0\t" +
                  std::string(begin) + "\n0045---\t0\t4\t0\t2\n");
    const char* runs[] = {"d b",       "d d b b", "d d b",   "b d",   "d b b d d",
                          "b b d d d", "x d b",   "d x x b", "b x d", "x",
                          "x b x d x", "b",       "b b",     "d",     "d d"};
    for (const char* run : runs) {
      SCOPED_TRACE(run);
      std::string events = "0 b 45\n";  // the first file is read in order
      dir.write("break.1", events);
      events = "10 d 45\n";  // the event before a run is counted on its own
      for (const char* c = run; *c != '\0'; ++c) {
        if (*c != ' ') {
          events += std::string("10 ") + *c + " 80\n";
        }
      }
      dir.write("break.2", events);
      std::vector<std::uint8_t> pictures[2];
      for (int each_event : {0, 1}) {
        reset_all();
        ASSERT_TRUE(batch_open_screen(480));
        shell::shared.pop = 1;
        DisplayDriver driver{true, each_event, {}};
        if (each_event) {
          driver.frame = [] {};
        }
        ASSERT_EQ(bars_replay(bars_of(dir.path()), driver).error, "");
        pictures[each_event] = device::device_state.fb.pixels;
        batch_close_screen();
      }
      EXPECT_TRUE(pictures[0] == pictures[1]) << "a bar from " << begin;
    }
  }
}

// An event counts on the first bar of its size and, by genotype, its label;
// a label or a size that no bar has counts nowhere.
TEST_F(DisplaysGif, EachEventCountsOnTheBarOfItsClass) {
  const char kSummary[] =
      "num_sp = 4  sctime = 0  stime = 0  update = 0\nclasses\tmin\tmax\tend\tbeg\n"
      "0080aab\t0\t4\t0\t0\n0045aaa\t0\t4\t0\t0\n0080aaa\t0\t4\t0\t0\n0080aaa\t0\t4\t0\t5\n";
  dir.write("run_info", kSummary);
  dir.write("run_info.g", kSummary);
  dir.write("break.1", "0 b 80 aab\n1 b 80 aaa\n1 b 80 aaa\n1 b 45 aaa\n1 b 45 aab\n1 b 99 aaa\n");
  const struct {
    int genotypes;
    const char* counts;  // the bars in their order, largest size first
  } cases[] = {
      {1, "5: 80aaa=2/2 80aaa=5/5 80aab=1/1 45aaa=1/1"},
      {0, "5: 80=3/3 80=5/5 80=0/0 45=2/2"},
  };
  for (const auto& c : cases) {
    reset_all();
    ASSERT_TRUE(batch_open_screen(480));
    shell::shared.pop = 1;
    shell::shared.genotypes = c.genotypes;
    DataLines data;
    DisplayDriver driver = batch;
    driver.data = &data;
    ASSERT_EQ(bars_replay(bars_of(dir.path()), driver).error, "");
    ASSERT_FALSE(data.lines.empty());
    EXPECT_EQ(data.lines.back(), c.counts);
    batch_close_screen();
  }
}

TEST_F(DisplaysGif, AnimationHasAFramePerThresholdAndTheFinalScreen) {
  std::string summary;
  for (int block = 0; block < 3; ++block) {
    summary += "num_sp = 1  sctime = " + std::to_string(2 * block) +
               "  stime = 0  update = 2\nclasses\tmin\tmax\tend\tbeg\n0080---\t0\t4\t0\t0\n";
  }
  summary +=
      "num_sp = 1  sctime = 0  stime = 0  update = 0\nclasses\tmin\tmax\tend\tbeg\n"
      "0080---\t0\t4\t0\t0\n";
  dir.write("run_info", summary);
  // Events in the millions 0 to 5: the thresholds at 2 and 4 change blocks.
  dir.write("break.1", "0 b 80\nf4240 b\nf4240 b\nf4240 d\nf4240 b\nf4240 b\n");
  ASSERT_TRUE(batch_open_screen(480));
  shell::shared.pop = 1;
  shell::shared.udisplay = 1;
  graphics::GifAnimation animation;
  ASSERT_EQ(animation.open(dir.path() + "/anim.gif"), "");
  DisplayDriver driver{true, 0, [&animation] { animation.frame(); }};
  ASSERT_EQ(bars_replay(bars_of(dir.path()), driver).error, "");
  ASSERT_EQ(animation.finish(), "");
  GifPixels g = read_gif(dir.path() + "/anim.gif");
  EXPECT_EQ(g.frames, 3);  // two block changes, then the final screen
  EXPECT_EQ(g.width, 640);
  GifPixels last = save();
  EXPECT_TRUE(g.pixels == last.pixels);
}

// Without a frame spacing, an animation takes about kAutoFrames frames over
// the simulated time the summary's windows cover, whether the run has 1000
// events or four times as many, for Bars (no extra frame at its ten block
// changes) as for Trace.
TEST_F(DisplaysGif, AnimationFramesSpreadOverTheRunWhateverItsLength) {
  std::string summary;
  for (int w = 0; w < 10; ++w) {
    summary += "num_sp = 1  sctime = " + std::to_string(10 * w) +
               "  stime = 0  update = 10\nclasses\tmin\tmax\tend\tbeg\n0080---\t0\t4\t0\t0\n";
  }
  summary +=
      "num_sp = 1  sctime = 0  stime = 0  update = 0\nclasses\tmin\tmax\tend\tbeg\n"
      "0080---\t0\t4\t0\t0\n";
  struct Case {
    bool bars;
    int events;
    const char* delta;  // hexadecimal instructions between events: 100 millions in all
  } cases[] = {
      {true, 1000, "186a0"}, {true, 4000, "61a8"}, {false, 1000, "186a0"}, {false, 4000, "61a8"}};
  for (const Case& c : cases) {
    reset_all();
    dir.write("run_info", summary);
    std::string events = "0 b 80\n";
    for (int i = 1; i < c.events; ++i) {
      events += std::string(c.delta) + (i % 2 == 1 ? " b\n" : " d\n");
    }
    dir.write("break.1", events);
    ASSERT_TRUE(batch_open_screen(480));
    shell::shared.pop = 1;
    shell::shared.udisplay = 1;
    int frames = 0;
    DisplayDriver driver{true, 0, [&frames] { ++frames; }};
    driver.frame_auto = true;
    ASSERT_EQ(c.bars ? bars_replay(bars_of(dir.path()), driver).error
                     : trace_replay(trace_of(dir.path()), driver).error,
              "");
    EXPECT_GE(frames, kAutoFrames - 2) << (c.bars ? "bars " : "trace ") << c.events;
    EXPECT_LE(frames, kAutoFrames) << (c.bars ? "bars " : "trace ") << c.events;
    batch_close_screen();
  }
}

// A fragment starts the clock at its header's time and keeps the first
// block; a later header (another fragment) brings in the next block.
TEST_F(DisplaysGif, FragmentHeadersSetTheClockAndChangeBlocks) {
  dir.write("run_info",
            "num_sp = 1  sctime = 500  stime = 0  update = 100\nclasses\tmin\tmax\tend\tbeg\n"
            "0080---\t0\t4\t0\t2\n"
            "num_sp = 1  sctime = 600  stime = 0  update = 100\nclasses\tmin\tmax\tend\tbeg\n"
            "0045---\t0\t4\t0\t1\n"
            "num_sp = 2  sctime = 500  stime = 0  update = 0\nclasses\tmin\tmax\tend\tbeg\n"
            "0045---\t0\t4\t0\t1\n0080---\t0\t4\t0\t2\n");
  dir.write("break.1",
            "num_sp = 1  ctime = 500  time = 0\n0080--- 2\n0 b 80\n"
            "num_sp = 1  ctime = 600  time = 0\n0045--- 1\n1 b 45\n");
  ASSERT_TRUE(batch_open_screen(480));
  shell::shared.pop = 1;
  shell::shared.udisplay = 1;
  ASSERT_EQ(bars_replay(bars_of(dir.path()), batch).error, "");
  EXPECT_EQ(population.sp[0].size, 45);  // the second block's class
  EXPECT_EQ(population.sp[0].num, 2);    // its "beg" and one birth
  GifPixels g = save();
  // "T =" and the time value 600 drawn over the erased field.
  expect_time_label(g, "600");
}

// Headless replays read events decoded ahead. Frames and final screen are
// those of the event-by-event replay, also when the summary's blocks start at
// times the break files never reach (the events decoded ahead then move with
// the clock), and a replay that draws nothing gives the same numbers.
TEST_F(DisplaysGif, DecodedAheadDrawsAsEventByEvent) {
  std::uint32_t seed = 4242;
  auto next = [&seed](std::uint32_t n) {
    seed = seed * 1103515245u + 12345u;
    return (seed >> 16) % n;
  };
  const int sizes[] = {80, 45, 123};
  for (int file = 1; file <= 4; ++file) {
    std::string events;
    for (int i = 0; i < (file == 1 ? 5 : 400); ++i) {  // the first file is read in order
      char line[40];
      std::snprintf(line, sizeof line, "%x %c %d\n", 3000 + next(6000), next(5) < 3 ? 'b' : 'd',
                    sizes[next(3)]);
      events += line;
    }
    dir.write("break." + std::to_string(file), events);
  }
  auto block = [](int sctime, int update) {
    return "num_sp = 3  sctime = " + std::to_string(sctime) +
           "  stime = 17  update = " + std::to_string(update) +
           "\nclasses\tmin\tmax\tend\tbeg\n0080---\t0\t60\t0\t1\n0045---\t0\t50\t0\t2\n"
           "0123---\t0\t40\t0\t0\n";
  };
  const std::string whole = block(0, 0);
  const struct {
    const char* what;
    std::string summary;
    int udisplay;
  } cases[] = {
      {"whole-run block only", whole, 0},
      {"blocks that start where the run never is", block(0, 2) + block(40, 2) + block(3, 2) + whole,
       1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    dir.write("run_info", c.summary);
    std::vector<std::vector<std::uint8_t>> frames[2];
    std::vector<std::uint8_t> last[2];
    DataLines data[2];
    for (int ahead : {0, 1}) {
      reset_all();
      ASSERT_TRUE(batch_open_screen(480));
      shell::shared.pop = 1;
      shell::shared.udisplay = c.udisplay;
      std::vector<std::vector<std::uint8_t>>& taken = frames[ahead];
      DisplayDriver driver{true, 97, [&taken] { taken.push_back(device::device_state.fb.pixels); }};
      driver.decode_ahead = ahead != 0;
      driver.data = &data[ahead];
      ASSERT_EQ(bars_replay(bars_of(dir.path()), driver).error, "");
      last[ahead] = device::device_state.fb.pixels;
      batch_close_screen();
    }
    EXPECT_GT(frames[0].size(), 10u);
    EXPECT_EQ(frames[0].size(), frames[1].size());
    EXPECT_TRUE(frames[0] == frames[1]);
    EXPECT_TRUE(last[0] == last[1]);
    EXPECT_EQ(data[0].lines.size(), frames[0].size() + 1);  // every frame and the end
    EXPECT_EQ(data[0].lines, data[1].lines);
    // A replay that draws nothing, on no screen, hands out the same numbers.
    reset_all();
    shell::shared.pop = 1;
    shell::shared.udisplay = c.udisplay;
    DataLines alone;
    ASSERT_EQ(bars_numbers(bars_of(dir.path()), alone, 97).error, "");
    EXPECT_EQ(alone.lines, data[0].lines);
  }
}

TEST_F(DisplaysGif, TracePenAtTheXMaximumAndYZero) {
  dir.write("run_info", kTwoClasses);
  dir.write("break.1", "0 b 80\n1 b\n1 b 60\n");
  ASSERT_TRUE(batch_open_screen(480));
  ASSERT_EQ(trace_replay(trace_of(dir.path()), batch).error, "");
  EXPECT_EQ(graphics::plot.xlpl, 4);
  // x at its maximum of 4 needs two more births: the pen is half-way across.
  GifPixels half = save();
  EXPECT_EQ(half.at(319, 458), kBar);
  EXPECT_EQ(half.at(320, 458), 0);

  reset_all();
  dir.write("run_info",
            "num_sp = 1  sctime = 0  stime = 0  update = 0\nclasses\tmin\tmax\tend\tbeg\n"
            "0080---\t0\t2\t2\t0\n");
  ASSERT_TRUE(batch_open_screen(480));
  ASSERT_EQ(trace_replay(trace_of(dir.path()), batch).error, "");
  GifPixels g = save();
  EXPECT_EQ(g.at(527, 458), kBar);
  EXPECT_EQ(g.at(528, 458), 0);
  EXPECT_EQ(g.at(527, 457), 0);
  EXPECT_EQ(g.at(319, 458), kBar);              // the first point: one of two
  EXPECT_TRUE(any(g, 10, 10, 600, 25, kMark));  // the label line
}

// The time value of Bars is cleared over all six characters the 16-bit
// clock can show, so "-1" after "-32768" leaves none of its digits.
TEST_F(DisplaysGif, BarsTimeValueLeavesNoDigitsBehind) {
  ASSERT_TRUE(batch_open_screen(480));
  device::setgraphmode(graphics::screen.graphics_mode);
  barst_setup(480, 24, false);
  time_update(32768);
  time_update(65535);
  GifPixels g = save();
  const int x = 4 * 16 + 10;  // after "T =", in 16-pixel cells
  bool drawn = false;
  bool behind = false;
  for (int c = 1; c < 16; ++c) {
    drawn = drawn || any(g, x, 10, x + 2 * 16 - 1, 23, c);
    behind = behind || any(g, x + 2 * 16, 10, x + 6 * 16, 23, c);
  }
  EXPECT_TRUE(drawn);
  EXPECT_FALSE(behind);
}

// Counts of the 16-bit fields make labels wider than their room at the
// 16-pixel text size: such a label is drawn in the 8-pixel font, whole, and
// the X label ends before the Y label starts (at x = 420).
TEST_F(DisplaysGif, TraceLabelsTooWideForTheirRoomKeepEveryDigit) {
  dir.write("run_info.g",
            "num_sp = 2  sctime = 0  stime = 0  update = 0\nclasses\tmin\tmax\tend\tbeg\n"
            "0080aaa\t0\t30000\t1\t0\n0045aaa\t0\t413\t1\t0\n");
  dir.write("break.1", "0 b 80 aaa\n");
  ASSERT_TRUE(batch_open_screen(480));
  TraceValues v = trace_of(dir.path());
  v.gen_x = "80aaa";
  v.gen_y = "45aaa";
  v.axes = "inst";
  v.genotypes = 1;
  ASSERT_EQ(trace_replay(v, batch).error, "");
  GifPixels g = save();
  // "Xi(80aaa)=2400000" and "Yi(45aaa)=18585": 17 and 15 cells of 8 pixels.
  EXPECT_TRUE(any(g, 175, 10, 175 + 17 * 8 - 1, 17, kMark));
  EXPECT_TRUE(any(g, 420 + 14 * 8, 10, 420 + 15 * 8 - 1, 17, kMark));  // the last digit
  EXPECT_FALSE(any(g, 175 + 17 * 8, 10, 419, 25, kMark));              // the gap stays clear
  EXPECT_FALSE(any(g, 420 + 15 * 8, 10, 639, 25, kMark));
  EXPECT_FALSE(any(g, 175, 18, 639, 25, kMark));  // 8 rows high, not 16
}

TEST_F(DisplaysGif, TraceReportsMissingFiles) {
  EXPECT_EQ(trace_replay(trace_of(dir.path()), batch).error, "run_info file not found");
  dir.write("run_info", kTwoClasses);
  EXPECT_EQ(trace_replay(trace_of(dir.path()), batch).error, "run file not found");
  EXPECT_EQ(bars_replay(bars_of(dir.path()), batch).error, "run file not found");
  // A summary cut before its whole-run block is refused before the replay.
  dir.write("break.1", "0 b 80\n");
  dir.write("run_info",
            "num_sp = 1  sctime = 0  stime = 0  update = 100\nclasses\tmin\tmax\tend\tbeg\n"
            "0080---\t0\t2\t2\t0\n");
  EXPECT_EQ(trace_replay(trace_of(dir.path()), batch).error, "run_info has no whole-run block");
  EXPECT_EQ(bars_replay(bars_of(dir.path()), batch).error, "run_info has no whole-run block");
}

// A line outside the format, or a file of the series that cannot be read,
// ends the replay with its place, decoded ahead or not, as Run Info stops.
TEST_F(DisplaysGif, ABadLineOrAnUnreadableFileEndsTheReplayWithItsName) {
  dir.write("run_info", kTwoClasses);
  dir.write("break.1", "f4240 b 80\nnot an event\n1 b 45\n");
  ASSERT_TRUE(batch_open_screen(480));
  for (bool ahead : {true, false}) {
    const DisplayDriver driver{true, 0, {}, ahead};
    EXPECT_EQ(bars_replay(bars_of(dir.path()), driver).error, "bad line 2 in break.1") << ahead;
    EXPECT_EQ(trace_replay(trace_of(dir.path()), driver).error, "bad line 2 in break.1") << ahead;
  }
  dir.write("break.1", "f4240 b 80\n1 b 45\n");
  std::filesystem::create_directory(dir.path() + "/break.2");
  for (bool ahead : {true, false}) {
    const DisplayDriver driver{true, 0, {}, ahead};
    EXPECT_EQ(bars_replay(bars_of(dir.path()), driver).error, "cannot read break.2") << ahead;
    EXPECT_EQ(trace_replay(trace_of(dir.path()), driver).error, "cannot read break.2") << ahead;
  }
}

std::string binary_series(bool genotypes, double start, int records) {
  std::string out{'\0', genotypes ? '\1' : '\0'};
  const auto* b = reinterpret_cast<const unsigned char*>(&start);
  out.append(reinterpret_cast<const char*>(b), 8);
  for (int i = 0; i < records; ++i) {
    std::int32_t time = i == 0 ? 0 : 100000000;
    float div = 0.5f;
    std::int32_t zero = 0;
    auto put = [&out](const void* p) { out.append(static_cast<const char*>(p), 4); };
    put(&time), put(&zero), put(&zero), put(&div), put(&zero);
    if (genotypes) {
      put(&zero), put(&div), put(&zero);
    }
  }
  return out;
}

TEST_F(DisplaysGif, DiversityCurveStartsMidwayForHalfTheTimeRange) {
  dir.write("divdat.1", binary_series(true, 5e8, 3));
  dir.write("divrange", "Time 0 1e9\nGenoDiv 0 1\n");
  ASSERT_TRUE(batch_open_screen(480));
  graphics::PlotState& pl = graphics::plot;
  pl.xln = 1.5f, pl.yln = 1, pl.xo = -0.25f, pl.yo = 0;
  DiversityResult e = diversity_replay(diversity_of(dir.path()), batch);
  ASSERT_EQ(e.text, "");
  EXPECT_EQ(e.genotypes, 1);  // learned from the series, for the form to keep
  GifPixels g = save();
  EXPECT_EQ(g.at(319, 249), kBar);
  EXPECT_FALSE(any(g, 0, 0, 318, 479, kBar));     // nothing left of the start
  EXPECT_TRUE(any(g, 380, 249, 400, 249, kBar));  // on to 7e8
}

// The numbers behind the pictures: the bars at the end (the mark is the
// highest count since the chart), each trace point, each diversity record.
TEST_F(DisplaysGif, DataTakesTheNumbersDrawn) {
  dir.write("run_info", kTwoClasses);
  dir.write("break.1", "f4240 b 80\n1 d\n1 b 45\n1 d\n1 d\n");
  ASSERT_TRUE(batch_open_screen(480));
  shell::shared.pop = 1;
  DataLines data;
  DisplayDriver driver = batch;
  driver.data = &data;
  ASSERT_EQ(bars_replay(bars_of(dir.path()), driver).error, "");
  EXPECT_EQ(data.lines, std::vector<std::string>({"1000004: 80=1/2 45=-1/1"}));

  reset_all();
  data.lines.clear();
  dir.write("break.1", "0 b 80\n1 b\n1 b 60\n2 b 45\n");
  ASSERT_TRUE(batch_open_screen(480));
  ASSERT_EQ(trace_replay(trace_of(dir.path()), driver).error, "");
  EXPECT_EQ(data.lines, std::vector<std::string>({"0: 1,0", "1: 2,0", "4: 2,1"}));

  reset_all();
  data.lines.clear();
  dir.write("divdat.1", binary_series(true, 5e8, 3));
  dir.write("divrange", "Time 0 1e9\nGenoDiv 0 1\n");
  ASSERT_TRUE(batch_open_screen(480));
  ASSERT_EQ(diversity_replay(diversity_of(dir.path()), driver).text, "");
  ASSERT_EQ(data.lines.size(), 3u);
  EXPECT_EQ(data.lines[0], "5e+08: 5e+08,0.5");
}

TEST_F(DisplaysGif, DiversityMessages) {
  ASSERT_TRUE(batch_open_screen(480));
  DiversityValues v;
  v.directory = dir.path();
  DiversityResult e = diversity_replay(v, batch);
  EXPECT_EQ(e.text, "data file not found: divdat.1");
  EXPECT_FALSE(e.genotypes.has_value());  // no series opened, nothing learned
  EXPECT_EQ(e.col, 35);
  dir.write("divdat.1", binary_series(false, 0, 2));
  v.y_var = "GenoDiv";
  e = diversity_replay(v, batch);
  EXPECT_EQ(e.text, "can not use GenoDiv, divdat.1 does not include genotypes");
  EXPECT_EQ(e.col, 15);
  EXPECT_EQ(e.genotypes, 0);
  v.y_var = "AgeSize";
  v.x_var = "NumGeno";
  EXPECT_EQ(diversity_replay(v, batch).text,
            "can not use NumGeno, divdat.1 does not include genotypes");
  v.x_var = "Time";
  EXPECT_EQ(diversity_replay(v, batch).text, "");  // no range file: kept ranges
  dir.write("divdat.2", binary_series(false, 0, 2).substr(0, 10 + 20 + 7));
  e = diversity_replay(v, batch);
  EXPECT_EQ(e.text, "data file cut inside a record: divdat.1");
  EXPECT_EQ(e.col, 35);
  // A directory where the data file should be is no data file.
  std::remove((dir.path() + "/divdat.1").c_str());
  std::remove((dir.path() + "/divdat.2").c_str());
  ASSERT_TRUE(std::filesystem::create_directory(dir.path() + "/divdat.1"));
  EXPECT_EQ(diversity_replay(v, batch).text, "data file not found: divdat.1");
}

}  // namespace
}  // namespace displays
