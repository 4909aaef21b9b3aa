// Device state, modes, colours, bars and pixels. Every operation that can
// change pixels bumps the framebuffer's version once, so the console knows a
// new frame is there; lines are in line.cpp, text in text.cpp.
#include "platform/device/device.h"
#include "platform/device/plot.h"

#include <algorithm>
#include <new>

#include "platform/console/console.h"

namespace device {

DeviceState device_state;

namespace {

constexpr int kWidth = 640;

// Drawing colour, fill, font size and position as setgraphmode leaves them.
void reset_settings() {
  DeviceState& d = device_state;
  d.color = getmaxcolor();
  d.fill_color = getmaxcolor();
  d.text_size = 1;
  d.cur_x = 0;
  d.cur_y = 0;
}

}  // namespace

void device_reset() {
  if (console::framebuffer() == &device_state.fb) {
    console::attach_graphics(nullptr);
  }
  device_state = DeviceState{};
}

int device_mode_for_lines(int lines) {
  switch (lines) {
    case 200:
      return VGALO;
    case 350:
      return VGAMED;
    case 480:
      return VGAHI;
    default:
      return -1;
  }
}

int device_lines_for_mode(int mode) {
  switch (mode) {
    case VGALO:
      return 200;
    case VGAMED:
      return 350;
    case VGAHI:
      return 480;
    default:
      return 0;
  }
}

bool device_select_screen(int lines) {
  int mode = device_mode_for_lines(lines);
  if (mode < 0) {
    return false;
  }
  device_state.detected_mode = mode;
  return true;
}

void detectgraph(int* driver, int* mode) {
  *driver = VGA;
  *mode = device_state.detected_mode;
}

// The driver is built in, so the directory is not read. What can still fail
// is the adapter or mode asked for, and the memory for the framebuffer.
void initgraph(int* driver, int* mode, const char* /*path*/) {
  if (*driver == DETECT) {
    detectgraph(driver, mode);
  }
  if (*driver != VGA) {
    *driver = grNotDetected;
    return;
  }
  int lines = device_lines_for_mode(*mode);
  if (lines == 0) {
    *driver = grInvalidMode;
    return;
  }
  try {
    device_state.fb.pixels.resize(static_cast<std::size_t>(kWidth) * lines);
  } catch (const std::bad_alloc&) {
    *driver = grNoLoadMem;
    return;
  }
  device_state.open = true;
  console::attach_graphics(&device_state.fb);
  setgraphmode(*mode);
}

void setgraphmode(int mode) {
  int lines = device_lines_for_mode(mode);
  if (!device_state.open || lines == 0) {
    return;
  }
  console::Framebuffer& fb = device_state.fb;
  fb.width = kWidth;
  fb.height = lines;
  fb.pixels.assign(static_cast<std::size_t>(kWidth) * lines, BLACK);
  fb.labels.clear();
  ++fb.version;
  reset_settings();
  console::active().set_mode(console::Mode::kGraphics);
}

void restorecrtmode() {
  if (device_state.open) {
    console::active().set_mode(console::Mode::kText);
  }
}

void closegraph() {
  if (!device_state.open) {
    return;
  }
  console::active().set_mode(console::Mode::kText);
  console::attach_graphics(nullptr);
  device_state.open = false;
}

int getmaxcolor() {
  return 15;
}
int getmaxx() {
  return device_state.fb.width - 1;
}
int getmaxy() {
  return device_state.fb.height - 1;
}

void setcolor(int color) {
  device_state.color = color & getmaxcolor();
}

// Only solid fills are drawn; the empty pattern fills with the background.
void setfillstyle(int pattern, int color) {
  device_state.fill_color = pattern == EMPTY_FILL ? BLACK : color & getmaxcolor();
}

void device_plot(int x, int y, int color) {
  console::Framebuffer& fb = device_state.fb;
  if (x >= 0 && y >= 0 && x < fb.width && y < fb.height) {
    fb.pixels[static_cast<std::size_t>(y) * fb.width + x] = static_cast<std::uint8_t>(color);
  }
}

// Both corners are inside the bar; corners given in the wrong order are
// swapped, and the part off the screen is clipped.
void bar(int left, int top, int right, int bottom) {
  console::Framebuffer& fb = device_state.fb;
  int x0 = std::max(std::min(left, right), 0);
  int x1 = std::min(std::max(left, right), fb.width - 1);
  int y0 = std::max(std::min(top, bottom), 0);
  int y1 = std::min(std::max(top, bottom), fb.height - 1);
  for (int y = y0; x0 <= x1 && y <= y1; ++y) {
    auto row = fb.pixels.begin() + static_cast<long>(y) * fb.width;
    std::fill(row + x0, row + x1 + 1, static_cast<std::uint8_t>(device_state.fill_color));
  }
  ++fb.version;
}

void cleardevice() {
  console::Framebuffer& fb = device_state.fb;
  std::fill(fb.pixels.begin(), fb.pixels.end(), BLACK);
  fb.labels.clear();
  device_state.cur_x = 0;
  device_state.cur_y = 0;
  ++fb.version;
}

int getpixel(int x, int y) {
  const console::Framebuffer& fb = device_state.fb;
  if (x < 0 || y < 0 || x >= fb.width || y >= fb.height) {
    return 0;
  }
  return fb.pixels[static_cast<std::size_t>(y) * fb.width + x];
}

void getrow(int y, std::uint8_t* row, int width) {
  const console::Framebuffer& fb = device_state.fb;
  int on_screen = y < 0 || y >= fb.height ? 0 : std::clamp(fb.width, 0, std::max(width, 0));
  if (on_screen > 0) {
    std::copy_n(fb.pixels.begin() + static_cast<long>(y) * fb.width, on_screen, row);
  }
  std::fill(row + on_screen, row + std::max(width, on_screen), std::uint8_t{0});
}

void putpixel(int x, int y, int color) {
  device_plot(x, y, color & getmaxcolor());
  ++device_state.fb.version;
}

}  // namespace device
