// A scale never falls below 1, which the display also divides by when it
// has none.
#include "displays/live_path.h"

#include <algorithm>

namespace displays {

bool LivePath::add(float vx, float vy, float& x_scale, float& y_scale) {
  points_.emplace_back(vx, vy);
  high_x_ = std::max(high_x_, vx);
  high_y_ = std::max(high_y_, vy);
  if (vx <= x_scale && vy <= y_scale) {
    return false;
  }
  // Leaving the plot on one axis can rescale both: with scales 10 and 10, highs of 12 and 8 give
  // 18 and 12. Neither scale shrinks here.
  x_scale = std::max(x_scale, high_x_ * kRoom);
  y_scale = std::max(y_scale, high_y_ * kRoom);
  return true;
}

bool LivePath::window_ended(std::uint32_t ctime, float& x_scale, float& y_scale) {
  if (window_ <= 0 || ctime < next_window_) {
    return false;
  }
  const auto window = static_cast<std::uint32_t>(window_);
  // Goes to the next multiple of the window, so several windows passed at once give one rescale:
  // window 10 at ctime 37 gives 40.
  next_window_ = (ctime / window + 1) * window;
  const float x = std::max(high_x_, 1.0f), y = std::max(high_y_, 1.0f);
  if (x == x_scale && y == y_scale) {
    return false;
  }
  x_scale = x;
  y_scale = y;
  return true;
}

}  // namespace displays
