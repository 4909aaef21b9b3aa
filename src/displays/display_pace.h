// The pace of a replay at the console. A replay is spread over a number of
// seconds (20 by default, --pace) across the simulated time its run summary
// covers: after each event the replay waits until the wall clock has caught
// up with the share of that time the event has reached. A replay slower than
// that at full speed is never waited for. Batch and scripted replays are
// never paced. Start at display_pace_start.
#pragma once

#include <string>

namespace displays {

struct PaceState {
  double seconds =
      20;  // the pace a replay starts at (--pace): seconds over the span; 0: full speed
  double current = 20;     // this replay's pace, as + - 0 set it; 0: full speed
  double resume = 20;      // the pace - goes back to from full speed
  double span_start = 0;   // the run's simulated time, millions: where it starts
  double span = 0;         // and how long it is; 0: not known, the replay runs at full speed
  bool active = false;     // a replay at the console is being paced
  long anchor_ms = 0;      // wall clock (ms) when the pace last changed or the replay resumed
  double anchor_time = 0;  // simulated time then
};
extern PaceState pace_state;
// Back to program start, for tests.
void pace_reset();

// How many milliseconds a replay at pace seconds over span millions waits
// when, elapsed_ms after its anchor, it has reached `ahead` millions past the
// anchor's time: the wall time that share of the span is due, less what has
// passed, never below 0. A pace of 0 or an unknown span never waits.
long pace_wait_ms(double seconds, double span, double ahead, long elapsed_ms);

// At the start of a replay at the console: the run's span (0 when the summary
// gives none) and its first time; the pace starts at seconds; the status line.
void display_pace_start(double span_start, double span_end);
// Waits as the pace asks at simulated time `time` (millions); returns early
// when a key is waiting. Does nothing unless a paced replay runs.
void display_pace_wait(double time);
// The keys of the pace: + twice as fast, - half as fast (from full speed,
// back to the last pace), 0 full speed. Whether key was one of them.
bool display_pace_key(int key, double time);
// Starts the pace's clock again at time: after a pause nothing is made up.
void display_pace_resume(double time);
// The end of a display: no more waiting; the status line says which keys
// are left.
void display_pace_end();
// The status line of a paced replay: "pace 20 s (+ - 0 p)", or
// "full speed (- p)".
std::string pace_status_text();

// The status line while p holds a display.
inline constexpr const char* kPausedStatus = "paused (any key resumes)";
// A display's status line says it is paused, or again what it said before.
void display_status_paused(bool paused);
// Shows a word on what a key did ("wrote image.gif") before the rest of the
// line, until the line next changes.
void display_status_note(const std::string& note);
// Forgets the pause, the end and the note: the next display starts afresh.
void display_status_reset();

}  // namespace displays
