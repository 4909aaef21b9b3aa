// The pace's clock and keys. The wait itself is the console's (kit::gfwait):
// it goes on showing frames and returns at the first key, and a headless
// console never waits at all.
#include "displays/display_pace.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>

#include "platform/kit/windows.h"
#include "rundata/series_notice.h"

namespace displays {

// Holds a replay back so that its simulated time spreads over the chosen seconds. Waits are
// measured from an anchor, a pair of wall clock and simulated time, which display_pace_resume sets
// at the start, after a pause and on each pace key. display_pace_start must run first, as
// display_pace_wait returns at once until active is set.
PaceState pace_state;

void pace_reset() {
  pace_state = PaceState{};
  display_status_reset();
}

namespace {

// The pace stays between these (seconds over the span) as + and - change it.
constexpr double kFastest = 1.0 / 64;
constexpr double kSlowest = 24.0 * 3600;

long now_ms() {
  using namespace std::chrono;
  return static_cast<long>(
      duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count());
}

// What the status line says besides the pace: a pause, the end, and a word
// on what the last key did.
struct StatusLine {
  bool paused = false;  // p holds the replay
  bool ended = false;   // the replay has ended; its keys are left
  std::string note;     // shown once, before the rest of the line
};
StatusLine status_line;

// At the end, a series that left files unread says so first.
void show_status() {
  std::string line;
  if (status_line.paused) {
    line = kPausedStatus;
  } else if (pace_state.active) {
    line = pace_status_text();
  } else if (status_line.ended) {
    const std::string& notices = rundata::series_notices.last;
    const std::string ended = "replay ended: Esc leaves, g saves image.gif";
    line = notices.empty() ? ended : notices.substr(0, notices.find('\n')) + "; " + ended;
  }
  if (!status_line.note.empty()) {
    line = line.empty() ? status_line.note : status_line.note + "; " + line;
    status_line.note.clear();  // the next change of the line drops it
  }
  kit::gfstatus(line);
}

}  // namespace

long pace_wait_ms(double seconds, double span, double ahead, long elapsed_ms) {
  if (seconds <= 0 || span <= 0 || ahead <= 0) {
    return 0;
  }
  // At 20 seconds over a span of 1000, being 50 ahead is due at 1000 ms; with 400 ms elapsed the
  // wait is 600. The cap keeps a time beyond the span from asking for more than the whole pace.
  double due_ms = std::min(ahead / span, 1.0) * seconds * 1000;
  return std::max(0L, static_cast<long>(due_ms) - elapsed_ms);
}

void display_pace_start(double span_start, double span_end) {
  PaceState& p = pace_state;
  p.current = p.seconds;
  p.resume = p.seconds > 0 ? p.seconds : 20;
  p.span_start = span_start;
  p.span = std::max(0.0, span_end - span_start);
  p.active = true;
  status_line = StatusLine{};
  display_pace_resume(span_start);
  show_status();
}

void display_pace_resume(double time) {
  pace_state.anchor_ms = now_ms();
  pace_state.anchor_time = time;
}

void display_pace_wait(double time) {
  const PaceState& p = pace_state;
  if (!p.active || p.current <= 0 || p.span <= 0) {
    return;
  }
  long wait = pace_wait_ms(p.current, p.span, time - p.anchor_time, now_ms() - p.anchor_ms);
  if (wait > 0) {
    kit::gfwait(wait);
  }
}

bool display_pace_key(int key, double time) {
  PaceState& p = pace_state;
  switch (key) {
    case '+':
      if (p.current > 0) {
        // The lower limit keeps repeated halving away from 0, which stands for full speed.
        p.current = std::max(kFastest, p.current / 2);
      }
      break;
    case '-':
      p.current = p.current > 0 ? std::min(kSlowest, p.current * 2) : p.resume;
      break;
    case '0':
      // A second 0 must not overwrite the remembered pace with 0, or - could not leave full speed.
      if (p.current > 0) {
        p.resume = p.current;
      }
      p.current = 0;
      break;
    default:
      return false;
  }
  // The new anchor makes a changed pace count from here on, not for the stretch already replayed.
  display_pace_resume(time);
  show_status();
  return true;
}

void display_pace_end() {
  pace_state.active = false;
  status_line.ended = true;
  show_status();
}

void display_status_paused(bool paused) {
  status_line.paused = paused;
  show_status();
}

void display_status_note(const std::string& note) {
  status_line.note = note;
  show_status();
}

void display_status_reset() {
  status_line = StatusLine{};
}

std::string pace_status_text() {
  if (pace_state.current <= 0 || pace_state.span <= 0) {
    return "full speed (- p)";
  }
  char text[48];
  std::snprintf(text, sizeof text, "pace %g s (+ - 0 p)", pace_state.current);
  return text;
}

}  // namespace displays
