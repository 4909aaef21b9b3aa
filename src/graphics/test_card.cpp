// The test card. Its parts sit apart from each other so that a reader of
// the dumped image can find each one: the title rows on top, the curve and
// the lines in the middle, the colour bars along the bottom.
#include "graphics/test_card.h"

#include <cmath>
#include <cstdio>

#include "graphics/graphics.h"
#include "graphics/world.h"
#include "platform/device/device.h"

namespace graphics {
namespace {

constexpr int kCurvePoints = 240;

// A Lissajous figure through the unit square, drawn with sline and cline.
void draw_curve() {
  plot_reset();
  device::setcolor(14);
  for (int i = 0; i <= kCurvePoints; ++i) {
    float t = 6.2831853f * static_cast<float>(i) / kCurvePoints;
    point p{0.5f + 0.5f * std::sin(3 * t), 0.5f + 0.5f * std::sin(2 * t)};
    if (i == 0) {
      sline(&p);
    } else {
      cline(&p);
    }
  }
}

}  // namespace

void draw_test_card() {
  int width = device::getmaxx() + 1;
  int height = device::getmaxy() + 1;
  int size = height >= 350 ? 2 : 1;
  int cell = 8 * size;

  // Lines first, so that the text and bars stand on top of them.
  device::setcolor(7);
  int cx = width / 2;
  int cy = height / 2;
  const int ends[][2] = {
      {0, 0},           {cx, 0},         {width - 1, 0}, {width - 1, cy}, {width - 1, height - 1},
      {cx, height - 1}, {0, height - 1}, {0, cy}};
  for (const auto& e : ends) {
    device::moveto(cx, cy);
    device::lineto(e[0], e[1]);
  }
  draw_curve();

  device::setcolor(15);
  device::settextstyle(0, 0, size);
  device::outtextxy(cell, cell / 2, "quorin test card");
  char line[64];
  std::snprintf(line, sizeof line, "%d x %d, %d colours", width, height, device::getmaxcolor() + 1);
  device::settextstyle(0, 0, 1);
  device::outtextxy(cell, cell / 2 + cell + 4, line);

  int bar_width = width / 16;
  int bar_top = height - height / 6;
  for (int c = 0; c <= device::getmaxcolor(); ++c) {
    device::setfillstyle(device::SOLID_FILL, c);
    device::bar(c * bar_width, bar_top, (c + 1) * bar_width - 1, height - 1);
    char digits[12];
    std::snprintf(digits, sizeof digits, "%d", c);
    device::setcolor(c == 15 ? 0 : 15);
    device::outtextxy(c * bar_width + 4, bar_top + 4, digits);
  }
}

}  // namespace graphics
