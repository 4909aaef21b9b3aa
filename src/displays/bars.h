// The Bars command: its form (bars_form.cpp) and the running size
// distribution (bars_display.cpp). The display replays a run's break files
// and moves one bar end per event; the whole chart is redrawn only when the
// next block of the run summary takes over. Start at bars_replay.
#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "displays/bars_layout.h"
#include "displays/display_driver.h"
#include "displays/population.h"
#include "platform/kit/forms.h"

namespace displays {

// The Bars menu command (bars_form.cpp): the form loop; 1 back to the menu.
int bars();

// What the events since a bar was last drawn did to its end.
struct BarTrack {
  int low = 0;         // lowest end reached (starts at the drawn end)
  int high = 0;        // highest end reached (starts at the drawn end)
  bool mark = false;   // the maximum mark moved
  bool moved = false;  // the end moved at all
};

// State of the bar display; the form's own values are in population.
struct BarsState {
  int first = 1;                             // the command's first use is still to come
  std::string xaxis = "inst";                // text of the x-axis field, "pop" or "inst"
  float bxln = 1;                            // pixels per unit of the x-axis
  int barcolor = 14;                         // fill colour of the bars
  int maxcolor = 15;                         // colour of the maximum marks
  std::uint64_t upcount = 0;                 // time (millions) of the next block change
  bool blocks_done = false;                  // the summary has no further block: keep the chart
  bool charted = false;                      // a block has been drawn in this replay
  std::array<BarRows, kSpMax> rows{};        // pixel rows of each bar, set with the chart
  std::array<BarTrack, kSpMax> track{};      // moves of each bar not yet drawn
  std::array<std::int32_t, kSpMax> peak{};   // highest count of each bar since the chart
  std::array<std::int8_t, 65536> by_size{};  // first bar of each genome size, -1: none
  int whinb = -1;                            // the "run info" window while the form is edited
};
extern BarsState bars_state;
void bars_reset();

// The Bars form (bars_form.cpp): the field check, which shows its message
// and returns 0 to keep the cursor in the field, and the field-accepted
// action, which sets the axis flags and, with "view run_info" on, lists the
// classes of a summary block in the "run info" window.
int run_info_chk2(kit::TRANSACTION* tp);
int run_info2(kit::TRANSACTION* tp);

// Replays the run of directory as the form's values say, leaving the last
// screen in the framebuffer and the screen in text mode. On failure returns
// the message to show and draws nothing.
std::string bars_replay(const std::string& directory, const DisplayDriver& driver);
// The display as the form runs it: messages in the error window.
void bars_animate();

// Loads the next block and redraws everything but the bars; false when the
// summary had no further block (the chart is then kept as it was).
bool do_bupdate();
// Draws the bars of all classes whose count is positive.
void bars_update();
// Redraws the time value from the replay's clock (millions of instructions).
void time_update(unsigned long ctime);

}  // namespace displays
