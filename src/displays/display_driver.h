// How a display runs: at the console, where the user pauses, stops and saves
// it with keys and leaves it with Esc, or headless to the end of its data for
// the batch commands, which may take animation frames on the way.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

#include "displays/display_data.h"
#include "rundata/run_files.h"

namespace displays {

struct DisplayDriver {
  bool batch = false;           // headless: no keys, no beep, no end wait
  long frame_events = 0;        // an animation frame every this many events; 0: none
  std::function<void()> frame;  // takes a frame of the screen as it is; may be empty
  bool decode_ahead = true;     // batch: break files decoded ahead by worker threads
  DisplayData* data = nullptr;  // takes the numbers drawn; may be null
  bool frame_auto = false;      // frames spaced over the run's span instead (display_frames)
  bool draw = true;             // batch: false draws nothing (no screen); data takes the numbers
  rundata::RunInputs run = {};  // the console: the run's files, which the g key never writes over
};

// The driver of the interactive displays, over the files of the run shown.
DisplayDriver display_console(rundata::RunInputs run = {});
// The driver of a replay that draws nothing: its numbers go to data, with
// a frame (a refresh of the numbers) every frame_events events, 0: none.
DisplayDriver display_numbers(DisplayData& data, long frame_events);

// The menu command of a display that fails with one message: replay run at
// the console over the files of run, a failure shown in the error window at
// (2, 45).
void display_at_console(rundata::RunInputs run,
                        const std::function<std::string(const DisplayDriver&)>& replay);

// A display's failure in the error window at (2, 45); for a missing run
// summary the status line says how to make one, else it is cleared.
void display_error(std::string_view error);
// A display's failure as a batch command prints it: a missing run summary
// adds the command that makes one for directory.
std::string display_batch_error(std::string_view error, std::string_view directory);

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

// Frames of an animation whose spacing the user left open: about this many
// over the run.
inline constexpr int kAutoFrames = 200;
// Events between frames when the run's span is not known.
inline constexpr long kAutoFrameEvents = 2000;

// When a replay takes its animation frames.
struct FrameSchedule {
  long every_events = 0;  // a frame every this many events; 0: none by count
  double every_time = 0;  // a frame each time the clock passes this much more (millions)
  double next_time = 0;   // the clock of the next frame by time
  long events = 0;        // events counted so far
};

// The schedule of a replay over the simulated time [span_start, span_end]
// (millions): every frame_events events, or with frame_auto kAutoFrames
// steps of the span (every kAutoFrameEvents events when the span is empty).
FrameSchedule display_frames(const DisplayDriver& driver, double span_start, double span_end);
// Counts one event at simulated time `time` for the animation, and takes a
// frame when the schedule says; one frame however far the clock jumps.
void display_count_event(const DisplayDriver& driver, FrameSchedule& schedule, double time);

// For replays that count a run of events at once: the first instant
// (rundata::clock_instant, time below a million) whose clock in millions
// (rundata::clock_millions, as the schedule and the pace take it) reaches
// the next frame by time, UINT64_MAX when none does; and how many events may
// be counted before one is due a frame by count, LONG_MAX when none is.
std::uint64_t display_frame_instant(const FrameSchedule& schedule);
long display_events_before_frame(const FrameSchedule& schedule);

}  // namespace displays
