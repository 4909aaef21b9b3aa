// World to screen. The window is widened or raised to a height-to-width
// ratio of 0.75 on the way, without changing the view window itself, so the
// unit square is square on a 640 x 480 screen. Pixels are truncated toward
// zero; values far beyond any screen are clamped first, because converting
// an out-of-range float to int is undefined.
#include "graphics/world.h"

#include <cmath>

#include "graphics/graphics.h"
#include "platform/device/device.h"

namespace graphics {

PlotState plot;

namespace {

// Far off every screen, yet far from overflowing the device's arithmetic.
constexpr float kPixelLimit = 1e9f;

int to_pixel(float v) {
  if (v > kPixelLimit) {
    return static_cast<int>(kPixelLimit);
  }
  if (v < -kPixelLimit) {
    return -static_cast<int>(kPixelLimit);
  }
  return static_cast<int>(v);
}

// The screen pixel of world point p, or false when it is not a number.
bool pixel_of(const point* p, int& x, int& y) {
  point t = rotr(p);
  point s = coords(&t);
  if (std::isnan(s.x) || std::isnan(s.y)) {
    return false;
  }
  x = to_pixel(s.x);
  y = to_pixel(s.y);
  return true;
}

}  // namespace

void plot_reset() {
  plot = PlotState{};
}

point rotr(const point* p) {
  return point{p->x * plot.xln + plot.xo, p->y * plot.yln + plot.yo};
}

point coords(const point* p) {
  float left = plot.xnvf;
  float right = plot.xxvf;
  float bottom = plot.ynvf;
  float top = plot.yxvf;
  float w = right - left;
  float h = top - bottom;
  if (h / w >= 0.75f) {
    float d = (h / 0.75f - w) / 2;
    left = left - d;
    right = right + d;
  } else {
    float d = (0.75f * w - h) / 2;
    bottom = bottom - d;
    top = top + d;
  }
  w = right - left;
  h = top - bottom;
  float sx = (p->x - left) * 639 / w;
  float sy = 479 - (p->y - bottom) * 479 / h;
  return point{sx * screen.x_res / 640, sy * screen.y_res / 480};
}

void sline(const point* p) {
  int x = 0;
  int y = 0;
  if (pixel_of(p, x, y)) {
    device::moveto(x, y);
  }
}

void cline(const point* p) {
  int x = 0;
  int y = 0;
  if (pixel_of(p, x, y)) {
    device::lineto(x, y);
  }
}

}  // namespace graphics
