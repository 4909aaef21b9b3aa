// What the displays of a run followed as it is written share: the event
// stream whose waits see to the keys (Esc ends the follow) and to the
// status line, which says "live" and how many lines written the display
// has not reached yet. Start at live_stream.
#pragma once

#include <chrono>

#include "displays/display_driver.h"
#include "displays/event_stream.h"
#include "rundata/follow.h"

namespace displays {

// The state of the live status line.
struct LiveDisplayState {
  std::chrono::steady_clock::time_point shown{};  // when the status line was last written
};
extern LiveDisplayState live_display;

// Where a followed display stands: its stream, and whether Esc ended it.
struct LiveFollow {
  EventStream* stream = nullptr;  // set by the caller once the stream is made
  bool escaped = false;           // Esc (or the follow's own stop) ended the follow
};

// The stream of a followed run for a display at the console: at each wait
// the status line is written and the keys are seen to; Esc (or follow's
// own stop) ends it and sets live.escaped. live.stream must be set to the
// stream before it is opened.
EventStream live_stream(rundata::FollowOptions follow,
                        const DisplayDriver& driver,
                        LiveFollow& live);

// Writes the status line: "live, N lines behind (p g Esc)", or while the run
// has not begun "live, waiting for the run (Esc)". Unless force, at most
// four times a second.
void live_status(EventStream& stream, bool force);

}  // namespace displays
