// How a display runs: at the console, where the user pauses, stops and saves
// it with keys and leaves it with Esc, or headless to the end of its data for
// the batch commands, which may take animation frames on the way.
#pragma once

#include <functional>
#include <string>

#include "displays/display_data.h"

namespace displays {

struct DisplayDriver {
  bool batch = false;           // headless: no keys, no beep, no end wait
  long frame_events = 0;        // an animation frame every this many events; 0: none
  std::function<void()> frame;  // takes a frame of the screen as it is; may be empty
  bool decode_ahead = true;     // batch: break files decoded ahead by worker threads
  DisplayData* data = nullptr;  // takes the numbers drawn; may be null
};

// The driver of the interactive displays.
const DisplayDriver& display_console();

// The menu command of a display that fails with one message: replay run at
// the console on the forms' run directory, a failure shown in the error
// window at (2, 45).
void display_at_console(
    const std::function<std::string(const std::string& directory, const DisplayDriver&)>& replay);

// After an event or record: handles a waiting key. p or P pauses until the
// next key, Esc asks to stop, g or G saves the screen as "image.gif".
// True when the display should stop. Never waits in batch.
bool display_poll(const DisplayDriver& driver);
// The same for a replay paced over simulated time (millions; display_pace.h):
// waits as the pace asks first, and takes + - 0 as the pace's keys.
bool display_poll(const DisplayDriver& driver, double time);
// The end of a display: beep, then wait for Esc (g or G still save). In
// batch nothing waits.
void display_end(const DisplayDriver& driver);
// Sets the plot's view window to the one Trace and Diversity use on first use.
void plot_view_defaults();

// The end wait (display_end), then back to text mode.
void display_finish(const DisplayDriver& driver);

// Counts one event for the animation; takes a frame every frame_events.
void display_count_event(const DisplayDriver& driver, long& events);

}  // namespace displays
