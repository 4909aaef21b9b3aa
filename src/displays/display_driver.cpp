// The keys every display shares, the event count of animations, and how a
// display run from its menu command reports a failure.
#include "displays/display_driver.h"

#include <climits>
#include <cmath>

#include "displays/display_pace.h"
#include "displays/messages.h"
#include "graphics/gif_dump.h"
#include "graphics/world.h"
#include "platform/device/device.h"
#include "platform/kit/windows.h"
#include "rundata/break_line.h"
#include "rundata/run_files.h"
#include "rundata/series_notice.h"
#include "shell/windows.h"

namespace displays {

namespace {

// Handles the keys while a display runs and at its end, and decides when a replay takes animation
// frames. display_frames builds a FrameSchedule, and display_count_event advances its event count
// and next frame time in place. The two functions at the end only read that schedule, so a replay
// can learn how far it may count events in one go.
constexpr int kEsc = 0x1B;

constexpr const char* kScreenDump = "image.gif";  // in the working directory

void save_screen(const DisplayDriver& driver) {
  // Where image.gif is (or leads to) a file of the run being shown, it is
  // not written: the status line says so.
  if (rundata::output_overwrites_run(kScreenDump, driver.run)) {
    display_status_note("image.gif is a file of the run: not saved");
    return;
  }
  // A failed save leaves the screen as it was and the display goes on; the
  // status line tells which it was.
  const bool saved = graphics::DumpScreen2Gif(kScreenDump, 9, 2, 2, 2) == 0;
  display_status_note(saved ? "wrote image.gif" : "image.gif not written");
}

}  // namespace

DisplayDriver display_console(rundata::RunInputs run) {
  DisplayDriver driver;
  driver.run = std::move(run);
  return driver;
}

DisplayDriver display_numbers(DisplayData& data, long frame_events) {
  DisplayDriver driver;
  driver.batch = true;
  driver.draw = false;
  driver.data = &data;
  driver.frame_events = frame_events;
  return driver;
}

void display_at_console(rundata::RunInputs run,
                        const std::function<std::string(const DisplayDriver&)>& replay) {
  rundata::series_notices.last.clear();  // a display without a series says none
  std::string error = replay(display_console(std::move(run)));
  if (!error.empty()) {
    display_error(error);
  }
}

void display_error(std::string_view error) {
  kit::gfstatus(error == msg::kRunInfoNotFound
                    ? std::string(error) + ": " + msg::kMakeRunInfoHere
                    : std::string());  // no word of an earlier command beside it
  shell::wierror(2, 45, error);
}

std::string display_batch_error(std::string_view error, std::string_view directory) {
  std::string text(error);
  if (error == msg::kRunInfoNotFound) {
    text += ": run `quorin run-info " + std::string(directory) + "` first";
  }
  return text;
}

bool display_poll(const DisplayDriver& driver) {
  // A negative time switches off both the wait and the pace keys.
  return !driver.batch && display_poll(driver, -1);
}

bool display_poll(const DisplayDriver& driver, double time) {
  if (driver.batch) {
    return false;
  }
  if (time >= 0) {
    display_pace_wait(time);
  }
  if (!kit::gfkbhit()) {
    return false;
  }
  int key = kit::getkey();
  if (time >= 0 && display_pace_key(key, time)) {
    return false;
  }
  switch (key) {
    case 'p':
    case 'P':
      display_status_paused(true);
      kit::getkey();  // the key that ends the pause does nothing else
      display_status_paused(false);
      if (time >= 0) {
        display_pace_resume(time);
      }
      return false;
    case kEsc:
      return true;
    case 'g':
    case 'G':
      save_screen(driver);
      return false;
    default:
      return false;
  }
}

void display_end(const DisplayDriver& driver) {
  if (driver.batch) {
    return;
  }
  display_pace_end();
  kit::vbeep();
  for (;;) {
    int key = kit::getkey();
    if (key == kEsc) {
      return;
    }
    if (key == 'g' || key == 'G') {
      save_screen(driver);
    }
  }
}

void display_finish(const DisplayDriver& driver) {
  display_end(driver);
  display_status_reset();
  device::restorecrtmode();
}

void plot_view_defaults() {
  graphics::PlotState& pl = graphics::plot;
  pl.xnvf = -0.05f, pl.xxvf = 1.05f, pl.ynvf = -0.05f, pl.yxvf = 1.1f;
}

FrameSchedule display_frames(const DisplayDriver& driver, double span_start, double span_end) {
  FrameSchedule s;
  if (!driver.frame_auto) {
    s.every_events = driver.frame_events;
  } else if (span_end > span_start) {
    s.every_time = (span_end - span_start) / kAutoFrames;
    // A span of 0 to 1000 gives steps of 5, with the first frame at 5 and none at the start.
    s.next_time = span_start + s.every_time;
  } else {
    s.every_events = kAutoFrameEvents;
  }
  return s;
}

void display_count_event(const DisplayDriver& driver, FrameSchedule& s, double time) {
  if (!driver.frame) {
    return;
  }
  bool due = s.every_events > 0 && ++s.events % s.every_events == 0;
  if (s.every_time > 0 && time >= s.next_time) {
    // Moves next_time past time in whole steps: from 10 with steps of 5 and time 23, it adds 5 *
    // (2 + 1) and lands on 25, so the steps jumped over yield a single frame.
    s.next_time += s.every_time * (std::floor((time - s.next_time) / s.every_time) + 1);
    due = true;
  }
  if (due) {
    driver.frame();
  }
}

std::uint64_t display_frame_instant(const FrameSchedule& s) {
  auto clock = [](std::uint64_t at) {
    return rundata::clock_millions(static_cast<double>(at / rundata::kMillion),
                                   static_cast<double>(at % rundata::kMillion));
  };
  std::uint64_t end =
      rundata::clock_instant(std::uint64_t{UINT32_MAX} + 1, 0);  // no instant is here
  if (s.every_time <= 0 || clock(end - 1) < s.next_time) {
    return UINT64_MAX;
  }
  // The clock never falls as the instant grows, so the first one due is found
  // by halving [low, end).
  std::uint64_t low = 0;
  while (low < end) {
    std::uint64_t mid = low + (end - low) / 2;
    if (clock(mid) >= s.next_time) {
      end = mid;
    } else {
      low = mid + 1;
    }
  }
  return low;
}

long display_events_before_frame(const FrameSchedule& s) {
  if (s.every_events <= 0) {
    return LONG_MAX;
  }
  // With every_events 10 and 23 counted, 10 - 1 - 3 = 6 more can pass; the seventh, number 30, is
  // due.
  return s.every_events - 1 - s.events % s.every_events;
}

}  // namespace displays
