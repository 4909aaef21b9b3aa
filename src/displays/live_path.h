// The path of Trace over a run followed as it is written: no summary gives
// its scales, so they are the highest values so far, taken again at each
// window (as Bars takes a block), and at once, with room to grow, when the
// path would leave the plot; the points are kept so that the path can be
// drawn again at the new scales. Start at LivePath::add.
#pragma once

#include <cstdint>
#include <utility>
#include <vector>

namespace displays {

class LivePath {
 public:
  // window: millions of instructions between two rescales.
  explicit LivePath(int window) : window_(window) {}

  // A point of the path (counts, or instructions on an axis), and the scales
  // it is drawn at: true when the scales had to change, to new ones.
  bool add(float vx, float vy, float& x_scale, float& y_scale);
  // At an event's time (millions): true when a window has ended and the
  // scales, not the highest values so far, change to them.
  bool window_ended(std::uint32_t ctime, float& x_scale, float& y_scale);
  // The points so far, first to last.
  const std::vector<std::pair<float, float>>& points() const { return points_; }

 private:
  static constexpr float kRoom = 1.5f;  // the headroom a scale that the path left takes

  int window_;                                   // millions of instructions between rescales
  std::uint32_t next_window_ = 0;                // the next window's start, millions
  std::vector<std::pair<float, float>> points_;  // the path so far
  float high_x_ = 0, high_y_ = 0;                // the highest values so far
};

}  // namespace displays
