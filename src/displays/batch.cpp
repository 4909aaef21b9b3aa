// Batch screens and GIFs: the screen opened headless, the replay run with
// a driver that takes the animation's frames, then the GIFs written.
#include "displays/batch.h"

#include <algorithm>

#include "graphics/gif_dump.h"
#include "graphics/graphics.h"
#include "platform/device/device.h"
#include "rundata/batch_replay.h"

namespace displays {

namespace {

// Frames are encoded beside the replay when there is a CPU to spare for it;
// a few encoders keep up with any replay.
int animation_threads() {
  const int cpus = static_cast<int>(rundata::usable_cpus());
  return std::clamp(cpus - 1, 0, 3);
}

}  // namespace

std::string batch_display(const BatchOutput& output,
                          const std::function<std::string(const DisplayDriver&)>& replay) {
  if (!batch_open_screen(output.lines)) {
    return graphics::kNoGraphicsScreen;
  }
  graphics::GifAnimation animation(animation_threads());
  DisplayDriver driver;
  driver.batch = true;
  driver.data = output.data;
  std::string why;
  if (!output.animate.empty()) {
    why = animation.open(output.animate);
    driver.frame_events = output.frame_events;
    driver.frame_auto = output.frame_auto;
    driver.frame = [&animation] { animation.frame(); };
  }
  if (why.empty()) {
    why = replay(driver);
  }
  if (why.empty() && !output.gif.empty()) {
    why = batch_write_gif(output.gif);
  }
  if (why.empty() && !output.animate.empty()) {
    why = animation.finish();
  }
  batch_close_screen();
  return why;
}

std::optional<int> batch_screen_lines(const std::string& text) {
  for (int lines : {480, 350, 200}) {
    if (text == std::to_string(lines)) {
      return lines;
    }
  }
  return std::nullopt;
}

std::optional<int> batch_yes_no(const std::string& text) {
  if (text == "yes") {
    return 1;
  }
  if (text == "no") {
    return 0;
  }
  return std::nullopt;
}

bool batch_open_screen(int lines) {
  return graphics::gr_open_screen(lines);
}

void batch_close_screen() {
  device::closegraph();
}

std::string batch_write_gif(const std::string& path) {
  int result = graphics::DumpScreen2Gif(path.c_str(), 9, 2, 2, 2);
  return result == 0 ? std::string() : graphics::gif_write_error(path, result);
}

}  // namespace displays
