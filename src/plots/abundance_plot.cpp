// The abundance figure: the classes the whole run ranks highest by their
// peaks, each point's counts split between them and the rest.
#include "plots/abundance_plot.h"

#include <algorithm>
#include <cstdint>
#include <map>

#include "plots/chart.h"
#include "plots/window_ends.h"

namespace plots {
namespace {

std::int64_t key(std::int32_t size, std::int32_t label) {
  return static_cast<std::int64_t>(size) << 32 | static_cast<std::uint32_t>(label);
}

void fill(AbundanceData& data, const WindowEnds& ends, int top) {
  std::map<std::int64_t, std::size_t> shown;  // class -> its row of data.counts
  for (const ClassCount& p : ends.peaks) {
    if (static_cast<int>(shown.size()) >= top) {
      break;
    }
    shown.emplace(key(p.size, p.label), shown.size());
    data.names.push_back(tables::class_name(p.size, p.label));
  }
  data.times = ends.times;
  data.counts.assign(data.names.size(), std::vector<double>(ends.times.size(), 0));
  data.other.assign(ends.times.size(), 0);
  for (std::size_t t = 0; t < ends.times.size(); ++t) {
    for (const ClassCount& r : ends.at(t)) {
      auto it = shown.find(key(r.size, r.label));
      if (it != shown.end()) {
        data.counts[it->second][t] = r.count;
      } else {
        data.other[t] += r.count;
      }
    }
  }
}

}  // namespace

summary::Result abundance_plot_data(const AbundanceValues& values,
                                    summary::Progress& progress,
                                    AbundanceData& data) {
  data = {};
  WindowEnds ends;
  summary::Result res = replay_window_ends(values.counts, progress, ends);
  if (res.outcome != summary::Outcome::kDone) {
    return res;
  }
  data.every = ends.every;
  fill(data, ends, values.top);
  return res;
}

std::string draw_abundance(Figure& figure,
                           const AbundanceData& data,
                           bool lines,
                           const std::string& title) {
  Measure measure = figure_measure(figure);
  const std::size_t n = data.names.size();
  // Stacked: each class's band from the sum of those below it.
  std::vector<std::vector<double>> tops(n + 1, std::vector<double>(data.times.size(), 0));
  double highest = 0;
  for (std::size_t t = 0; t < data.times.size(); ++t) {
    double sum = 0;
    for (std::size_t k = 0; k <= n; ++k) {
      double v = k < n ? data.counts[k][t] : data.other[t];
      sum += v;
      tops[k][t] = lines ? v : sum;
      highest = std::max(highest, tops[k][t]);
    }
  }
  std::vector<LegendItem> legend;
  LegendItem::Kind kind = lines ? LegendItem::kLine : LegendItem::kSwatch;
  for (std::size_t k = 0; k < n; ++k) {
    legend.push_back({data.names[k], class_colour(static_cast<int>(k)), kind});
  }
  legend.push_back({"other", other_colour(), kind});
  if (!lines) {
    std::reverse(legend.begin(), legend.end());  // as the bands lie, top first
  }
  Axis time{"Time (millions of instructions)", data.times.empty() ? 0 : data.times.front(),
            data.times.empty() ? 1 : data.times.back(), "Time (millions)", true};
  Axis count{"population (cells)", 0, std::max(highest, 1.0), "cells"};
  double side =
      legend_width(measure, legend, chart_side_height(measure, figure.height(), title, time.name));
  auto layout = chart_layout(measure, figure.width(), figure.height(), title, time, {count}, side);
  if (!layout) {
    return kFigureTooSmall;
  }
  const Panel& panel = layout->panels[0];
  cairo_t* cr = figure.cr();
  clip_to(figure, panel);
  for (std::size_t k = 0; k <= n && !data.times.empty(); ++k) {
    Rgb c = k < n ? class_colour(static_cast<int>(k)) : other_colour();
    cairo_set_source_rgb(cr, c.r, c.g, c.b);
    for (std::size_t t = 0; t < data.times.size(); ++t) {
      cairo_line_to(cr, panel.page_x(data.times[t]), panel.page_y(tops[k][t]));
    }
    if (lines) {
      cairo_set_line_width(cr, 1);
      cairo_stroke(cr);
      continue;
    }
    for (std::size_t t = data.times.size(); t-- > 0;) {
      double below = k > 0 ? tops[k - 1][t] : 0;
      cairo_line_to(cr, panel.page_x(data.times[t]), panel.page_y(below));
    }
    cairo_close_path(cr);
    cairo_fill(cr);
  }
  unclip(figure);
  draw_chart_frame(figure, *layout);
  draw_legend(figure, layout->side, legend);
  return {};
}

}  // namespace plots
