// The status line costs a look at the files' sizes, so a display that
// calls it after every event writes it only a few times a second; at a wait
// it is written every time, which is what a display that has caught up
// shows.
#include "displays/live_display.h"

#include <string>

#include "platform/kit/windows.h"

namespace displays {

LiveDisplayState live_display;

EventStream live_stream(rundata::FollowOptions follow,
                        const DisplayDriver& driver,
                        LiveFollow& live) {
  follow.stop = [&driver, &live, stop = follow.stop] {
    live_status(*live.stream, true);
    live.escaped = live.escaped || display_poll(driver) || (stop && stop());
    return live.escaped;
  };
  return EventStream(std::move(follow));
}

void live_status(EventStream& stream, bool force) {
  const auto now = std::chrono::steady_clock::now();
  if (!force && now - live_display.shown < std::chrono::milliseconds(250)) {
    return;
  }
  live_display.shown = now;
  rundata::FollowReplay& f = *stream.follower();
  kit::gfstatus(f.started()
                    ? "live, " + std::to_string(f.lines_behind()) + " lines behind (p g Esc)"
                    : std::string("live, waiting for the run (Esc)"));
}

}  // namespace displays
