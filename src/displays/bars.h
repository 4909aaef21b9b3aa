// The Bars command: its form (bars_form.cpp) and the running size
// distribution (bars_display.cpp). The display replays a run's break files
// and moves one bar end per event; the whole chart is redrawn only when the
// next block of the run summary takes over. Start at bars_replay.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>

#include "displays/bars_layout.h"
#include "displays/display_driver.h"
#include "displays/population.h"
#include "displays/run_info_window.h"
#include "platform/kit/forms.h"
#include "rundata/follow.h"
#include "shell/fields.h"

namespace displays {

// The Bars menu command (bars_form.cpp): the form loop; 1 back to the menu.
int bars();

// What the Bars command runs with.
struct BarsValues {
  std::string directory = shell::kDefaultDirectory;  // the run directory
  std::string ifile = "break.1";                     // first break file of the run
  std::string xaxis = "inst";                        // "pop" or "inst"
  int genotypes = 1;                                 // separate genotypes: use run_info.g
  int udisplay = 1;                                  // follow the summary's window blocks
  int view = 0;                                      // the form lists a block while edited
  double nbr = 24;                                   // bars wanted, at most 55
  // Follow the run as it is written, at the console: no summary is read,
  // the bars are those of the counts so far, taken again every live_window
  // millions of instructions (live_counts.h).
  std::optional<rundata::FollowOptions> live;
  int live_window = 0;
};
inline constexpr int kBarsFields = 7;
// Field 0 the directory, 1 the input file, 2 the axis, 6 the bar count.
kit::Refusal bars_check(const BarsValues& v, int field);

// What the events since a bar was last drawn did to its end.
struct BarTrack {
  int low = 0;         // lowest end reached (starts at the drawn end)
  int high = 0;        // highest end reached (starts at the drawn end)
  bool mark = false;   // the maximum mark moved
  bool moved = false;  // the end moved at all
};

// Slots of the table that finds the bar of an event (at most kSpMax in use),
// and the key of an empty slot.
inline constexpr int kClassSlots = 128;
inline constexpr std::uint64_t kNoClass = ~std::uint64_t{0};

// State of the bar display during a replay (the loaded block is population,
// the geometry bar_geometry, the form's values in bars_form.cpp).
struct BarsState {
  double nbr = 24;                          // bars wanted: the bar count of the replay's values
  bool genotypes = false;                   // the summary read holds genotypes: bars per label
  bool inst = false;                        // the x-axis is instructions occupied, else population
  bool draw = true;                         // the screen is drawn; false: the numbers alone
  bool follow = false;                      // the chart follows the window blocks (update display)
  std::optional<int> update;                // the update interval of the last block loaded
  float bxln = 1;                           // pixels per unit of the x-axis
  int barcolor = 14;                        // fill colour of the bars
  int maxcolor = 15;                        // colour of the maximum marks
  std::uint64_t upcount = 0;                // time (millions) of the next block change
  bool blocks_done = false;                 // the summary has no further block: keep the chart
  bool charted = false;                     // a block has been drawn in this replay
  std::array<BarRows, kSpMax> rows{};       // pixel rows of each bar, set with the chart
  std::array<BarTrack, kSpMax> track{};     // moves of each bar not yet drawn
  std::array<std::int32_t, kSpMax> peak{};  // highest count of each bar since the chart
  std::array<std::uint64_t, kClassSlots> class_key{};  // bars_class_key of each slot, or kNoClass
  std::array<std::int8_t, kClassSlots> class_bar{};    // the first bar of that key
  long time_due = -1;  // batch: the time value not drawn yet (it is drawn before it is seen)
};
extern BarsState bars_state;
// Back to program start, the bar geometry too; for tests.
void bars_reset();

// The Bars form (bars_form.cpp): the field check, which shows its message
// and returns 0 to keep the cursor in the field, and the field-accepted
// action, which sets the axis flags and, with "view run_info" on, lists the
// classes of a summary block in the "run info" window.
int run_info_chk2(kit::TRANSACTION* tp);
int run_info2(kit::TRANSACTION* tp);

// What a Bars replay learned (population.h).
using BarsResult = ReplayResult;

// Replays the run as v says, leaving the last screen in the framebuffer and
// the screen in text mode. A replay that cannot start returns its message
// and draws nothing; a followed run that went wrong under the display
// returns why, after the display. With driver.draw false no screen is needed or touched:
// the replay hands its numbers to driver.data alone.
BarsResult bars_replay(const BarsValues& v, const DisplayDriver& driver);
// The numbers of a replay that draws nothing: the chart at each block
// change, every refresh_events events (0: none) and at the end.
BarsResult bars_numbers(const BarsValues& v, DisplayData& data, long refresh_events);
// The values of the Bars form as it holds them.
BarsValues bars_values();
// The display as the form runs it: messages in the error window, and the
// shared fields keep what the replay learned.
void bars_animate();
// The shared fields keep what a Bars or Trace replay run from its form
// learned (the summary's kind, the update interval); returns its message.
std::string keep_learned(const ReplayResult& result);
// The Bars form's bar count alone: the Trace form loads as many classes of
// a block as it says.
double bars_form_count();
// The "run info" window's block as both forms load it, with the shared
// fields, which take what the load learned (genotypes fallen back to size
// classes, the block's update interval). Nothing without a summary.
std::optional<RunInfoView> run_info_shared(double nbr);

// Loads the next block (or the whole-run block, when the replay does not
// follow the windows) and redraws everything but the bars; false when the
// summary had no further block (the chart is then kept as it was).
bool do_bupdate(bool next_block);
// Draws the bars of all classes whose count is positive.
void bars_update();
// Redraws the time value from the replay's clock (millions of instructions).
void time_update(unsigned long ctime);

}  // namespace displays
