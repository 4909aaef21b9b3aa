// The trace figure. A replay that draws nothing hands over the two counts
// at every point the display would draw; a point equal to the one before adds no line and is
// passed over, so a long run stays a path of its moves.
#include "plots/trace_plot.h"

#include "plots/path_figure.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "displays/display_data.h"
#include "displays/display_driver.h"
#include "displays/trace.h"
#include "rundata/break_line.h"
#include "tables/counts.h"

namespace plots {
namespace {

class TracePoints : public displays::DisplayData {
 public:
  TracePoints(std::vector<PathPoint>& points, int x_size, int y_size)
      : points_(points), x_size_(x_size), y_size_(y_size) {}
  void trace_point(std::uint64_t time, std::int32_t x, std::int32_t y) override {
    PathPoint p{static_cast<double>(x) * x_size_, static_cast<double>(y) * y_size_,
                rundata::instant_millions(time)};
    if (points_.empty() || points_.back().x != p.x || points_.back().y != p.y) {
      points_.push_back(p);
    }
  }

 private:
  std::vector<PathPoint>& points_;
  int x_size_;  // instructions per count: the genome size, or 1 for population
  int y_size_;
};

Axis data_axis(const std::string& name, const std::vector<PathPoint>& points, bool x) {
  Axis a{name, 0, 1, x ? "x" : "y"};
  for (const PathPoint& p : points) {
    a.hi = std::max(a.hi, x ? p.x : p.y);
  }
  return a;
}

}  // namespace

std::string trace_plot_data(const displays::TraceValues& values, TraceData& data) {
  data = {};
  bool inst = values.axes == "inst";
  auto cx = displays::trace_parse_class(values.gen_x, values.genotypes);
  auto cy = displays::trace_parse_class(values.gen_y, values.genotypes);
  TracePoints sink(data.points, inst && cx ? cx->size : 1, inst && cy ? cy->size : 1);
  const displays::TraceResult learned = displays::trace_numbers(values, sink);
  if (!learned.error.empty()) {
    return displays::display_batch_error(learned.error, values.directory);
  }
  // The replay falls back to size classes when the run has no genotypes.
  const int genotypes = learned.genotypes.value_or(values.genotypes);
  auto name = [&](const std::string& text) {
    auto c = displays::trace_parse_class(text, genotypes).value_or(displays::TraceClass{});
    return (inst ? "instructions of " : "population of ") +
           tables::class_name(c.size, genotypes ? c.label : "---");
  };
  data.x = data_axis(name(values.gen_x), data.points, true);
  data.y = data_axis(name(values.gen_y), data.points, false);
  return {};
}

}  // namespace plots
