// The Trace command: its form (trace_form.cpp) and the trajectory of two
// size classes (trace_display.cpp), replayed from the break files with one
// line segment per event of either class. Start at trace_replay.
#pragma once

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

// Replays the run with v's classes, axis and shrink, leaving the last screen
// in the framebuffer and the screen in text mode; the shared fields take the
// values it ran with. On failure returns the message to show and draws nothing.
std::string trace_replay(const TraceValues& v, const DisplayDriver& driver);
// The values of the Trace form as it holds them.
TraceValues trace_values();
// The display as the form runs it: messages in the error window.
void trac();

}  // namespace displays
