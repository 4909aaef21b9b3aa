// A band is filled translucent under its mean line, so that the bands of
// treatments that overlap stay readable in print; the lines of single runs
// take the class colours in the order the runs come.
#include "plots/compare_plot.h"

#include <algorithm>

#include "plots/chart.h"
#include "plots/plot_output.h"

namespace plots {
namespace {

// The numbers of a comparison become a chart in two passes: draw_compare first takes the extent of
// every series and lists the legend entries, then draws the bands or lines once legend_chart has
// found a layout. The index of a group or run picks its colour in both passes, so the two must
// walk the same order. A refusal for size comes before anything is drawn, and the frame and legend
// come last, over the data.
constexpr double kBandAlpha = 0.25;

std::vector<PathPoint> path(const std::vector<double>& times, const std::vector<double>& values) {
  std::vector<PathPoint> points;
  for (std::size_t k = 0; k < times.size(); ++k) {
    points.push_back({times[k], values[k], 0});
  }
  return points;
}

// The outline is one polygon, out along hi and back along lo. Cairo takes the first cairo_line_to
// as a move when there is no current point, so no earlier path may be left open here. hi and lo
// must be as long as times.
void fill_band(Figure& figure, const Panel& panel, const CompareBand& band, Rgb c) {
  cairo_t* cr = figure.cr();
  clip_to(figure, panel);
  for (std::size_t k = 0; k < band.times.size(); ++k) {
    cairo_line_to(cr, panel.page_x(band.times[k]), panel.page_y(band.hi[k]));
  }
  // The test comes before the decrement, so three points give 2, 1, 0 and an empty band gives
  // none, although k is unsigned.
  for (std::size_t k = band.times.size(); k-- > 0;) {
    cairo_line_to(cr, panel.page_x(band.times[k]), panel.page_y(band.lo[k]));
  }
  cairo_close_path(cr);
  cairo_set_source_rgba(cr, c.r, c.g, c.b, kBandAlpha);
  cairo_fill(cr);
  unclip(figure);
}

}  // namespace

std::string draw_compare(Figure& figure,
                         const CompareData& data,
                         const std::vector<CompareBand>* bands,
                         const std::string& by,
                         const std::string& title,
                         LegendMode legend_mode) {
  Measure measure = figure_measure(figure);
  // The times start reversed so that the first series sets both; the values start at 0, so 40 to
  // 90 gives an axis from 0 to 90.
  double t_lo = 1e300, t_hi = -1e300, v_hi = 0, v_lo = 0;
  auto span = [&](const std::vector<double>& times, const std::vector<double>& values) {
    if (!times.empty()) {
      t_lo = std::min(t_lo, times.front());
      t_hi = std::max(t_hi, times.back());
    }
    for (double v : values) {
      v_hi = std::max(v_hi, v);
      v_lo = std::min(v_lo, v);
    }
  };
  std::vector<LegendItem> legend;
  if (bands != nullptr) {
    for (std::size_t g = 0; g < bands->size(); ++g) {
      const CompareBand& b = (*bands)[g];
      // hi and lo enclose the mean, which therefore needs no span of its own.
      span(b.times, b.hi);
      span(b.times, b.lo);
      legend.push_back({by + "=" + b.group + " (" + std::to_string(b.runs) + ")",
                        class_colour(static_cast<int>(g)), LegendItem::kSwatch});
    }
  } else {
    for (std::size_t r = 0; r < data.runs.size(); ++r) {
      span(data.runs[r].times, data.runs[r].values);
      legend.push_back({data.runs[r].name, class_colour(static_cast<int>(r)), LegendItem::kLine,
                        class_style(static_cast<int>(r))});
    }
  }
  // Still reversed: no series had a time.
  if (t_lo > t_hi) {
    t_lo = 0;
    t_hi = 1;
  }
  // A single time, say 5, gets an axis from 5 to 6, since one of no width could not be scaled.
  Axis time{"Time (millions of instructions)", t_lo, t_hi > t_lo ? t_hi : t_lo + 1,
            "Time (millions)", true};
  Axis value{data.y_name, v_lo, v_hi > v_lo ? v_hi : v_lo + 1, ""};
  LegendChart chart =
      legend_chart(measure, figure.width(), figure.height(), title, time, {value}, legend,
                   legend_mode, figure.smallest_text(),
                   [](std::size_t left) { return "and " + std::to_string(left) + " more"; });
  const std::optional<ChartLayout>& layout = chart.layout;
  if (!layout || (!chart.legend.named_enough && !figure.smallest_text())) {
    return kFigureTooSmall;
  }
  const Panel& panel = layout->panels[0];
  if (bands != nullptr) {
    for (std::size_t g = 0; g < bands->size(); ++g) {
      fill_band(figure, panel, (*bands)[g], class_colour(static_cast<int>(g)));
    }
    // A second loop, so that no band is filled over the mean line of an earlier group.
    for (std::size_t g = 0; g < bands->size(); ++g) {
      const CompareBand& b = (*bands)[g];
      draw_line(figure, panel, path(b.times, b.mean), class_colour(static_cast<int>(g)));
    }
  } else {
    for (std::size_t r = 0; r < data.runs.size(); ++r) {
      draw_line(figure, panel, path(data.runs[r].times, data.runs[r].values),
                class_colour(static_cast<int>(r)), class_style(static_cast<int>(r)));
    }
  }
  draw_chart_frame(figure, *layout);
  draw_legend(figure, chart.legend.below_height > 0 ? layout->below : layout->side,
              chart.legend.items);
  return {};
}

}  // namespace plots
