// The screen sizes of the adapters and modes the program knows. A pair that
// is not in the table ends the program, with the list of adapters it needs.
#include <cstdio>

#include "graphics/graphics.h"
#include "platform/console/console.h"

namespace graphics {

GraphicsScreen screen;

namespace {

struct ScreenSize {
  int adapter;
  int first_mode;  // the modes first_mode..last_mode share this size
  int last_mode;
  float x_res;
  float y_res;
};

constexpr ScreenSize kScreenSizes[] = {
    {1, 0, 3, 320, 200}, {1, 4, 4, 640, 200}, {2, 0, 3, 320, 200},  {2, 4, 4, 640, 200},
    {2, 5, 5, 640, 480}, {3, 0, 0, 640, 200}, {3, 1, 1, 640, 350},  {4, 0, 0, 640, 200},
    {4, 1, 1, 640, 350}, {5, 0, 0, 640, 350}, {6, 0, 0, 1024, 768}, {6, 1, 1, 640, 480},
    {7, 0, 0, 720, 348}, {8, 0, 3, 320, 200}, {8, 4, 4, 640, 200},  {8, 5, 5, 640, 400},
    {9, 0, 0, 640, 200}, {9, 1, 1, 640, 350}, {9, 2, 2, 640, 480},  {10, 0, 0, 720, 350},
};

}  // namespace

void screen_reset() {
  screen = GraphicsScreen{};
}

bool screen_size(int adapter, int mode, float& x_res, float& y_res) {
  for (const ScreenSize& s : kScreenSizes) {
    if (s.adapter == adapter && mode >= s.first_mode && mode <= s.last_mode) {
      x_res = s.x_res;
      y_res = s.y_res;
      return true;
    }
  }
  return false;
}

void resolutions() {
  if (screen_size(screen.graphics_adapter, screen.graphics_mode, screen.x_res, screen.y_res)) {
    return;
  }
  // The message goes to standard output, so the terminal is given back first.
  console::active().restore();
  std::printf("\n\nUnable to proceed.\n");
  std::printf(
      "Requires CGA, MCGA, EGA, EGA64, EGAMONO, IBM8514, HERCMONO\nATT400, VGA or PC3270 adapter; "
      "with appropriate monitor.\n");
  console::die(0);
}

}  // namespace graphics
