// The abundance figure: the classes the whole run ranks highest by their
// peaks, each point's counts split between them and the rest.
#include "plots/abundance_plot.h"

#include <algorithm>
#include <cstdint>
#include <map>

#include "plots/chart.h"
#include "plots/class_strokes.h"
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

std::vector<LegendItem> abundance_legend(const AbundanceData& data, bool lines) {
  std::vector<LegendItem> legend;
  LegendItem::Kind kind = lines ? LegendItem::kLine : LegendItem::kSwatch;
  for (std::size_t k = 0; k < data.names.size(); ++k) {
    int n = static_cast<int>(k);
    legend.push_back({data.names[k], class_colour(n), kind, class_style(n)});
  }
  legend.push_back({"other", other_colour(), kind});
  return legend;
}

std::string draw_abundance(Figure& figure,
                           const AbundanceData& data,
                           const AbundanceLook& look,
                           const std::string& title,
                           LegendMode legend_mode) {
  Measure measure = figure_measure(figure);
  const std::size_t n = data.names.size();
  const bool lines = look.lines || look.log_y;
  // Stacked: each class's band from the sum of those below it.
  std::vector<std::vector<double>> tops(n + 1, std::vector<double>(data.times.size(), 0));
  double highest = 0;
  double lowest = 0;  // the least value above 0, for a log axis
  for (std::size_t t = 0; t < data.times.size(); ++t) {
    double living = data.other[t];
    for (std::size_t k = 0; k < n; ++k) {
      living += data.counts[k][t];
    }
    double sum = 0;
    for (std::size_t k = 0; k <= n; ++k) {
      double v = k < n ? data.counts[k][t] : data.other[t];
      if (look.share) {
        v = living > 0 ? v / living : 0;
      }
      sum += v;
      tops[k][t] = lines ? v : sum;
      highest = std::max(highest, tops[k][t]);
      if (tops[k][t] > 0 && (lowest == 0 || tops[k][t] < lowest)) {
        lowest = tops[k][t];
      }
    }
  }
  std::vector<LegendItem> legend = abundance_legend(data, lines);
  Axis time{"Time (millions of instructions)", data.times.empty() ? 0 : data.times.front(),
            data.times.empty() ? 1 : data.times.back(), "Time (millions)", true};
  Axis value = look.share ? Axis{"share of the population", 0, 1, "share", !lines}
                          : Axis{"population (cells)", 0, std::max(highest, 1.0), "cells"};
  if (look.log_y) {
    value.log = true;
    value.lo = lowest > 0 ? lowest : (look.share ? 0.01 : 1);
    value.hi = std::max(highest, value.lo * 10);
  } else if (lines && look.share) {
    value.hi = std::max(highest, 0.01);
  }
  LegendChart chart =
      legend_chart(measure, figure.width(), figure.height(), title, time, {value}, legend,
                   legend_mode, figure.smallest_text(),
                   [](std::size_t left) { return "and " + std::to_string(left) + " more"; });
  LegendPlacement& placed = chart.legend;
  const std::optional<ChartLayout>& layout = chart.layout;
  if (!lines && placed.items.size() == legend.size()) {
    std::reverse(placed.items.begin(), placed.items.end());  // as the bands lie, top first
  }
  if (!layout || (!placed.named_enough && !figure.smallest_text())) {
    return kFigureTooSmall;
  }
  const Panel& panel = layout->panels[0];
  cairo_t* cr = figure.cr();
  clip_to(figure, panel);
  for (std::size_t k = 0; k <= n && !data.times.empty(); ++k) {
    int style = k < n ? class_style(static_cast<int>(k)) : 0;
    Rgb c = k < n ? class_colour(static_cast<int>(k)) : other_colour();
    if (lines) {
      // On a log axis a point of no creatures breaks the line.
      bool drawing = false;
      for (std::size_t t = 0; t < data.times.size(); ++t) {
        double v = tops[k][t];
        if (look.log_y && !(v > 0)) {
          drawing = false;
          continue;
        }
        double x = panel.page_x(data.times[t]), y = panel.page_y(v);
        if (drawing) {
          cairo_line_to(cr, x, y);
        } else {
          cairo_move_to(cr, x, y);
        }
        drawing = true;
      }
      cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
      stroke_styled(cr, c, 1, style);
      continue;
    }
    for (std::size_t t = 0; t < data.times.size(); ++t) {
      cairo_line_to(cr, panel.page_x(data.times[t]), panel.page_y(tops[k][t]));
    }
    for (std::size_t t = data.times.size(); t-- > 0;) {
      double below = k > 0 ? tops[k - 1][t] : 0;
      cairo_line_to(cr, panel.page_x(data.times[t]), panel.page_y(below));
    }
    cairo_close_path(cr);
    fill_styled(cr, c, style);
  }
  unclip(figure);
  draw_chart_frame(figure, *layout);
  draw_legend(figure, placed.below_height > 0 ? layout->below : layout->side, placed.items);
  return {};
}

}  // namespace plots
