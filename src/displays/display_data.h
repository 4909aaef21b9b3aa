// The numbers behind a display's picture, handed out as the display draws
// them, for whoever wants them besides the screen: the tables of --data, the
// figures of the plot command. A display with no DisplayData set draws as
// it always did. Times are instructions since the run began.
#pragma once

#include <cstdint>
#include <span>

namespace displays {

// One bar of the Bars chart as it stands.
struct BarValue {
  std::int32_t size = 0;      // genome size
  const char* label = "";     // genotype label, "" for the size class as a whole
  std::int32_t count = 0;     // the bar's count now
  std::int32_t max_mark = 0;  // the highest count since the chart was drawn (the mark)
};

class DisplayData {
 public:
  virtual ~DisplayData() = default;
  // Bars, at each refresh of its chart (a new summary block, an animation
  // frame, the end): every bar in the chart's order.
  virtual void bars(std::uint64_t time, std::span<const BarValue> bars) { (void)time, (void)bars; }
  // Trace, for every point drawn: the counts of the x and y classes.
  virtual void trace_point(std::uint64_t time, std::int32_t x_count, std::int32_t y_count) {
    (void)time, (void)x_count, (void)y_count;
  }
  // Diversity, for every record drawn: its time and the two variables.
  virtual void diversity_point(double time, double x, double y) { (void)time, (void)x, (void)y; }
};

}  // namespace displays
