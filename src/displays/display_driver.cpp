// The keys every display shares, the event count of animations, and how a
// display run from its menu command reports a failure.
#include "displays/display_driver.h"

#include "displays/display_pace.h"
#include "graphics/gif_dump.h"
#include "graphics/world.h"
#include "platform/device/device.h"
#include "platform/kit/windows.h"
#include "shell/fields.h"
#include "shell/windows.h"

namespace displays {

namespace {

constexpr int kEsc = 0x1B;

void save_screen() {
  // A failed save shows nothing and the display goes on.
  graphics::DumpScreen2Gif("image.gif", 9, 2, 2, 2);
}

}  // namespace

const DisplayDriver& display_console() {
  static const DisplayDriver console_driver;
  return console_driver;
}

void display_at_console(
    const std::function<std::string(const std::string& directory, const DisplayDriver&)>& replay) {
  std::string error = replay(shell::shared.directory, display_console());
  if (!error.empty()) {
    shell::wierror(2, 45, error);
  }
}

bool display_poll(const DisplayDriver& driver) {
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
      kit::getkey();  // the key that ends the pause does nothing else
      if (time >= 0) {
        display_pace_resume(time);
      }
      return false;
    case kEsc:
      return true;
    case 'g':
    case 'G':
      save_screen();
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
      save_screen();
    }
  }
}

void display_finish(const DisplayDriver& driver) {
  display_end(driver);
  device::restorecrtmode();
}

void plot_view_defaults() {
  graphics::PlotState& pl = graphics::plot;
  pl.xnvf = -0.05f, pl.xxvf = 1.05f, pl.ynvf = -0.05f, pl.yxvf = 1.1f;
}

void display_count_event(const DisplayDriver& driver, long& events) {
  if (driver.frame_events > 0 && driver.frame && ++events % driver.frame_events == 0) {
    driver.frame();
  }
}

}  // namespace displays
