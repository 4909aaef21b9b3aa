// One-pixel lines. Pixel i along the longer axis is placed by the midpoint
// rule from the original end points, so a line is the same pixels whether or
// not it runs off the screen; only the steps that fall on the screen along
// the longer axis are visited, so a far-away end point costs no more than
// the screen width.
#include <algorithm>
#include <cstdint>

#include "platform/device/device.h"
#include "platform/device/plot.h"

namespace device {
namespace {

// Wide enough for step * length products of two 32-bit spans.
__extension__ typedef __int128 Wide;

// Steps of the longer axis whose coordinate start + dir * i lies in
// [0, limit): the range [first, last] of i within [0, n].
void visible_steps(std::int64_t start,
                   int dir,
                   std::int64_t n,
                   std::int64_t limit,
                   std::int64_t& first,
                   std::int64_t& last) {
  if (dir > 0) {
    first = std::max<std::int64_t>(0, -start);
    last = std::min(n, limit - 1 - start);
  } else {
    first = std::max<std::int64_t>(0, start - (limit - 1));
    last = std::min(n, start);
  }
}

void draw_line(int x0, int y0, int x1, int y1, int color) {
  const console::Framebuffer& fb = device_state.fb;
  std::int64_t dx = static_cast<std::int64_t>(x1) - x0;
  std::int64_t dy = static_cast<std::int64_t>(y1) - y0;
  int sx = dx < 0 ? -1 : 1;
  int sy = dy < 0 ? -1 : 1;
  std::int64_t adx = dx < 0 ? -dx : dx;
  std::int64_t ady = dy < 0 ? -dy : dy;
  bool x_major = adx >= ady;
  std::int64_t n = x_major ? adx : ady;      // steps along the longer axis
  std::int64_t minor = x_major ? ady : adx;  // span of the shorter axis
  std::int64_t first = 0;
  std::int64_t last = -1;
  if (x_major) {
    visible_steps(x0, sx, n, fb.width, first, last);
  } else {
    visible_steps(y0, sy, n, fb.height, first, last);
  }
  for (std::int64_t i = first; i <= last; ++i) {
    // Offset on the shorter axis: i * minor / n rounded half up.
    std::int64_t m =
        n == 0 ? 0 : static_cast<std::int64_t>((Wide{2} * i * minor + n) / (Wide{2} * n));
    std::int64_t x = x_major ? x0 + sx * i : x0 + sx * m;
    std::int64_t y = x_major ? y0 + sy * m : y0 + sy * i;
    if (x >= 0 && y >= 0 && x < fb.width && y < fb.height) {
      device_plot(static_cast<int>(x), static_cast<int>(y), color);
    }
  }
}

}  // namespace

void moveto(int x, int y) {
  device_state.cur_x = x;
  device_state.cur_y = y;
}

void lineto(int x, int y) {
  draw_line(device_state.cur_x, device_state.cur_y, x, y, device_state.color);
  moveto(x, y);
  ++device_state.fb.version;
}

}  // namespace device
