// The pace of a replay: how long it waits at a point of the run, and what
// + - 0 do to it; what the status line says meanwhile. The waiting itself is
// the console's and is not timed here.
#include "displays/display_pace.h"

#include <gtest/gtest.h>

#include "displays/display_driver.h"
#include "displays/messages.h"
#include "support/fake_console.h"

namespace displays {
namespace {

TEST(PaceWait, WaitsForTheShareOfTheSpanReached) {
  struct Case {
    double seconds, span, ahead;
    long elapsed_ms, want;
  } cases[] = {
      {20, 500, 250, 0, 10000},    // half the span at once: half the pace
      {20, 500, 250, 4000, 6000},  // less what has passed
      {20, 500, 250, 12000, 0},    // behind: no wait, never below 0
      {20, 500, 900, 0, 20000},    // past the span's end: no more than the pace
      {0, 500, 250, 0, 0},         // full speed
      {20, 0, 250, 0, 0},          // no span known
      {20, 500, -3, 0, 0},         // before the anchor
      {2.5, 100, 1, 0, 25},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(pace_wait_ms(c.seconds, c.span, c.ahead, c.elapsed_ms), c.want)
        << c.seconds << " s over " << c.span << ", " << c.ahead << " ahead after " << c.elapsed_ms;
  }
}

TEST(PaceKeys, DoubleHalveAndStopThePace) {
  pace_reset();
  display_pace_start(0, 500);
  EXPECT_EQ(pace_status_text(), "pace 20 s (+ - 0 p)");
  struct Step {
    int key;
    bool taken;
    const char* status;
  } steps[] = {
      {'+', true, "pace 10 s (+ - 0 p)"},  {'+', true, "pace 5 s (+ - 0 p)"},
      {'-', true, "pace 10 s (+ - 0 p)"},  {'0', true, "full speed (- p)"},
      {'+', true, "full speed (- p)"},     {'-', true, "pace 10 s (+ - 0 p)"},
      {'x', false, "pace 10 s (+ - 0 p)"},
  };
  for (const Step& s : steps) {
    EXPECT_EQ(display_pace_key(s.key, 100), s.taken) << char(s.key);
    EXPECT_EQ(pace_status_text(), s.status) << char(s.key);
  }
  // a key moves the anchor to where the replay is
  EXPECT_DOUBLE_EQ(pace_state.anchor_time, 100);
  display_pace_start(0, 0);
  EXPECT_EQ(pace_status_text(), "full speed (- p)");
  pace_reset();
}

// p shows the pause on the status line; the key that ends it does nothing
// else (a g saves nothing, a + leaves the pace) and the line is as before.
// A note goes before the line once; the end names its keys.
TEST(StatusLine, SaysPausedNotesOnceAndNamesTheKeysAtTheEnd) {
  pace_reset();
  testing_console::FakeConsole& fake = testing_console::fresh_kit();
  const DisplayDriver driver = display_console();
  display_pace_start(0, 10);
  for (int resume : {'g', '+'}) {
    fake.statuses.clear();
    fake.keys = {'p', resume};
    EXPECT_FALSE(display_poll(driver, 1.0));
    EXPECT_EQ(fake.statuses, (std::vector<std::string>{kPausedStatus, "pace 20 s (+ - 0 p)"}))
        << char(resume);
    EXPECT_TRUE(fake.keys.empty());
  }
  fake.statuses.clear();
  display_status_note("wrote image.gif");
  display_pace_key('-', 2.0);
  display_pace_end();
  EXPECT_EQ(fake.statuses,
            (std::vector<std::string>{"wrote image.gif; pace 20 s (+ - 0 p)", "pace 40 s (+ - 0 p)",
                                      "replay ended: Esc leaves, g saves image.gif"}));
  pace_reset();
}

// A missing summary: the error window keeps its words, the status line
// says how to make one; the batch message names the command.
TEST(StatusLine, AMissingSummarySaysHowToMakeIt) {
  testing_console::FakeConsole& fake = testing_console::fresh_kit();
  fake.keys = {' '};
  display_error(msg::kRunInfoNotFound);
  EXPECT_EQ(fake.statuses,
            std::vector<std::string>{"run_info file not found: make it with Prepare > Run Info"});
  EXPECT_EQ(display_batch_error(msg::kRunInfoNotFound, "runs/a"),
            "run_info file not found: run `quorin run-info runs/a` first");
  fake.statuses.clear();
  fake.keys = {' '};
  display_error(msg::kRunFileNotFound);
  EXPECT_EQ(fake.statuses, std::vector<std::string>{""});
  EXPECT_EQ(display_batch_error(msg::kRunFileNotFound, "runs/a"), msg::kRunFileNotFound);
}

}  // namespace
}  // namespace displays
