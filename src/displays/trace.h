// The Trace command: its form (trace_form.cpp) and the trajectory of two
// size classes (trace_display.cpp), replayed from the break files with one
// line segment per event of either class. Start at trace_replay.
#pragma once

#include <optional>
#include <string>

#include "displays/display_driver.h"
#include "displays/trace_setup.h"
#include "platform/kit/forms.h"

namespace displays {

// The Trace menu command (trace_form.cpp): the form loop; 1 back to the menu.
int trace();

// The Trace form (trace_form.cpp): field check, field-accepted action
// (which loads the summary, lists it and proposes two classes), field-entry
// action (the axis pick list) and the key source that types the choice.
int run_info_chk(kit::TRANSACTION* tp);
int run_info(kit::TRANSACTION* tp);
int FieldSet(kit::TRANSACTION* tp);
unsigned KeySim(kit::FIELD* fp, kit::TRANSACTION* tp);

// What a Trace replay learned (ReplayResult, population.h; the update
// interval is the whole-run block's), and the scales of its two classes;
// the plot names its axes by the summary's kind.
struct TraceResult : ReplayResult {
  std::optional<float> x_scale;  // the x class's peak in the whole-run block, if it holds it
  std::optional<float> y_scale;  // the y class's
};

// Replays the run with v's classes, axis and shrink, leaving the last screen
// in the framebuffer and the screen in text mode. A replay that cannot
// start returns its message and draws nothing. With driver.draw false no
// screen is needed or touched: the points go to driver.data alone.
TraceResult trace_replay(const TraceValues& v, const DisplayDriver& driver);
// The points of a replay that draws nothing.
TraceResult trace_numbers(const TraceValues& v, DisplayData& data);
// The values of the Trace form as it holds them.
TraceValues trace_values();
// The display as the form runs it: messages in the error window, and the
// shared fields keep what the replay learned.
void trac();

}  // namespace displays
