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

PaceState pace_state;

void pace_reset() {
  pace_state = PaceState{};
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

// At the end, a series that left files unread says so first.
void show_status() {
  if (pace_state.active) {
    kit::gfstatus(pace_status_text());
    return;
  }
  const std::string& notices = rundata::series_notices.last;
  const std::string ended = "replay ended: Esc leaves, g saves image.gif";
  kit::gfstatus(notices.empty() ? ended : notices.substr(0, notices.find('\n')) + "; " + ended);
}

}  // namespace

long pace_wait_ms(double seconds, double span, double ahead, long elapsed_ms) {
  if (seconds <= 0 || span <= 0 || ahead <= 0) {
    return 0;
  }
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
        p.current = std::max(kFastest, p.current / 2);
      }
      break;
    case '-':
      p.current = p.current > 0 ? std::min(kSlowest, p.current * 2) : p.resume;
      break;
    case '0':
      if (p.current > 0) {
        p.resume = p.current;
      }
      p.current = 0;
      break;
    default:
      return false;
  }
  display_pace_resume(time);
  show_status();
  return true;
}

void display_pace_end() {
  pace_state.active = false;
  show_status();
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
