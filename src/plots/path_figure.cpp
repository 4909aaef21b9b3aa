// A path figure: the chart, the path in viridis by time, its ends marked,
// and on the right the markers' legend over the colour bar.
#include "plots/path_figure.h"

#include <algorithm>

namespace plots {

std::string draw_path_figure(Figure& figure,
                             const std::vector<PathPoint>& points,
                             const Axis& x,
                             const Axis& y,
                             const std::string& title,
                             LegendMode legend) {
  Measure measure = figure_measure(figure);
  double t_lo = points.empty() ? 0 : points.front().t;
  double t_hi = points.empty() ? 1 : points.back().t;
  std::vector<LegendItem> ends = {{"start", ink_colour(), LegendItem::kStartMarker},
                                  {"end", ink_colour(), LegendItem::kEndMarker}};
  const std::string time_name = "time (millions)";
  // A colour bar shorter than four lines under the legend has the legend
  // go below.
  double line = measure("0", kTextPoints).height;
  if (legend == LegendMode::kAuto &&
      chart_side_height(measure, figure.height(), title, x.name) < 7 * line) {
    legend = LegendMode::kBelow;
  }
  LegendPlacement placed = place_legend(measure, figure.width(), figure.height(), title, x.name,
                                        ends, legend, false, {});
  double side = std::max(placed.side_width, colour_bar_width(measure, t_lo, t_hi, time_name));
  auto layout = chart_layout(measure, figure.width(), figure.height(), title, x, {y}, side,
                             placed.below_height);
  if (!layout) {
    return kFigureTooSmall;
  }
  draw_chart_frame(figure, *layout);
  const Panel& panel = layout->panels[0];
  draw_time_path(figure, panel, points, t_lo, t_hi);
  draw_path_ends(figure, panel, points);
  Rect bar = layout->side;
  if (placed.below_height > 0) {
    draw_legend(figure, layout->below, placed.items);
  } else if (!placed.items.empty()) {
    draw_legend(figure, layout->side, placed.items);
    double legend_height = 3 * line;
    bar.y += legend_height;
    bar.height -= legend_height;
  }
  draw_colour_bar(figure, bar, t_lo, t_hi, time_name);
  return {};
}

}  // namespace plots
