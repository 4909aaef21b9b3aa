// Esc during a long display stops it at the next event or record: a Bars
// replay of 20,000 births and a Diversity plot of 20,000 records, each with
// Esc waiting, read one step, beep, and end on the Esc that follows.
#include <gtest/gtest.h>

#include <string>

#include "displays/bars.h"
#include "displays/batch.h"
#include "displays/diversity.h"
#include "graphics/graphics.h"
#include "graphics/world.h"
#include "platform/console/keys.h"
#include "platform/device/device.h"
#include "support/fake_console.h"
#include "support/scratch_dir.h"

namespace displays {
namespace {

constexpr int kSteps = 20000;

class LongDisplay : public ::testing::Test {
 protected:
  void SetUp() override {
    population_reset();
    shell::shared_reset();
    bars_reset();
    diversity_reset();
    graphics::plot_reset();
    graphics::screen_reset();
    device::device_reset();
    fake = &testing_console::fresh_kit();
    fake->keys = {console::keys::kEsc, console::keys::kEsc};
    ASSERT_TRUE(batch_open_screen(480));
  }
  void TearDown() override { batch_close_screen(); }

  testing_console::FakeConsole* fake = nullptr;
  testing_support::ScratchDir dir;
};

TEST_F(LongDisplay, EscStopsBarsAtTheNextEvent) {
  dir.write("run_info",
            "num_sp = 1  sctime = 0  stime = 0  update = 0\nclasses\tmin\tmax\tend\tbeg\n"
            "0080---\t0\t20000\t20000\t0\n");
  std::string series = "0 b 80\n";
  for (int i = 1; i < kSteps; ++i) {
    series += "1 b\n";
  }
  dir.write("break.1", series);
  BarsValues v;
  v.directory = dir.path();
  v.xaxis = "pop";
  v.genotypes = 0;
  v.udisplay = 0;
  EXPECT_EQ(bars_replay(v, display_console()).error, "");
  EXPECT_EQ(population.sp[0].num, 1);  // the first birth only
  EXPECT_TRUE(fake->keys.empty());
  EXPECT_EQ(fake->beeps, 1);
}

TEST_F(LongDisplay, EscStopsDiversityAtTheNextRecord) {
  std::string data = "11 0\n";
  for (int i = 0; i < kSteps; ++i) {
    data += "1 2 3 0.5 4 5 0.5 6\n";
  }
  dir.write("divdat.1", data);
  dir.write("divrange", "Time 0 20000\n");
  DiversityValues v;
  v.directory = dir.path();
  EXPECT_EQ(diversity_replay(v, display_console()).text, "");
  EXPECT_EQ(diversity.div_time, 1);  // the first record only
  EXPECT_TRUE(fake->keys.empty());
  EXPECT_EQ(fake->beeps, 1);
}

}  // namespace
}  // namespace displays
