// The abundance figure. The replay hands over windows (and the whole run
// last, whose highest counts rank the classes); only each window's end
// counts are kept, in one flat array, so that a long run of windows of a
// million instructions stays small. Merging those into longer steps follows
// the replay's own threshold: a step ends at the first window that starts
// at or past the next multiple of the step.
#include "plots/abundance_plot.h"

#include <algorithm>
#include <cstdint>
#include <map>

#include "plots/chart.h"
#include "plots/ticks.h"

namespace plots {
namespace {

struct WindowEnd {
  double start = 0;          // the window's bounds, millions of instructions
  double end = 0;
  std::uint64_t sctime = 0;  // the start's whole millions
  std::size_t first = 0;     // its rows in Collected::rows
  std::size_t count = 0;
};

struct Row {
  std::int32_t size = 0;
  std::int32_t label = 0;
  std::int32_t end = 0;
};

struct Collected {
  std::vector<WindowEnd> windows;
  std::vector<Row> rows;         // every window's rows, one after the other
  std::vector<Row> first_begin;  // the first window's classes with their counts at its start
  std::vector<Row> peaks;        // the whole run: each class with its highest count
};

std::int64_t key(std::int32_t size, std::int32_t label) {
  return static_cast<std::int64_t>(size) << 32 | static_cast<std::uint32_t>(label);
}

// The windows that end a step of `every` millions: indexes of the windows
// that start a step, the first included.
std::vector<std::size_t> step_starts(const std::vector<WindowEnd>& windows, long every) {
  std::vector<std::size_t> starts;
  if (windows.empty()) {
    return starts;
  }
  starts.push_back(0);
  std::uint64_t threshold = static_cast<std::uint64_t>(every);
  while (threshold < windows[0].sctime) {
    threshold += every;
  }
  for (std::size_t i = 1; i < windows.size(); ++i) {
    if (windows[i].sctime >= threshold) {
      starts.push_back(i);
      threshold += every;
    }
  }
  return starts;
}

void fill(AbundanceData& data,
          const Collected& c,
          const std::vector<std::size_t>& starts,
          int top) {
  std::map<std::int64_t, std::size_t> shown;  // class -> its row of data.counts
  for (const Row& p : c.peaks) {
    if (static_cast<int>(shown.size()) >= top) {
      break;
    }
    shown.emplace(key(p.size, p.label), shown.size());
    data.names.push_back(tables::class_name(p.size, p.label));
  }
  data.counts.assign(data.names.size(), {});
  auto add_point = [&](double time, const Row* rows, std::size_t count) {
    data.times.push_back(time);
    for (auto& series : data.counts) {
      series.push_back(0);
    }
    double other = 0;
    for (std::size_t i = 0; i < count; ++i) {
      auto it = shown.find(key(rows[i].size, rows[i].label));
      if (it != shown.end()) {
        data.counts[it->second].back() = rows[i].end;
      } else {
        other += rows[i].end;
      }
    }
    data.other.push_back(other);
  };
  if (c.windows.empty()) {
    return;
  }
  add_point(c.windows[0].start, c.first_begin.data(), c.first_begin.size());
  for (std::size_t s = 0; s < starts.size(); ++s) {
    // A step ends with the window before the next step's start.
    std::size_t next = s + 1 < starts.size() ? starts[s + 1] : c.windows.size();
    const WindowEnd& last = c.windows[next - 1];
    add_point(last.end, c.rows.data() + last.first, last.count);
  }
}

}  // namespace

long abundance_default_every(long millions) {
  return std::max(1L, static_cast<long>(nice_step(static_cast<double>(millions), 500)));
}

summary::Result abundance_plot_data(const AbundanceValues& values,
                                    summary::Progress& progress,
                                    AbundanceData& data) {
  data = {};
  Collected c;
  tables::CountsValues counts = values.counts;
  bool merge = counts.every == 0;
  if (merge) {
    counts.every = 1;
  }
  summary::Result res = tables::counts_replay(counts, progress, [&c](const tables::CountsWindow& w) {
    std::vector<Row>* into = nullptr;
    if (w.update == 0) {
      into = &c.peaks;
    } else {
      c.windows.push_back({static_cast<double>(w.start) / 1e6, static_cast<double>(w.end) / 1e6,
                           w.start / 1000000u, c.rows.size(), w.rows.size()});
      into = &c.rows;
    }
    bool first = c.windows.size() == 1 && w.update != 0;
    for (const tables::CountRow& r : w.rows) {
      into->push_back({r.size, r.label, w.update == 0 ? r.max : r.end});
      if (first) {
        c.first_begin.push_back({r.size, r.label, r.beg});
      }
    }
  });
  if (res.outcome != summary::Outcome::kDone) {
    return res;
  }
  data.every = counts.every;
  if (merge && !c.windows.empty()) {
    data.every = abundance_default_every(
        static_cast<long>(c.windows.back().sctime - c.windows.front().sctime + 1));
  }
  std::vector<std::size_t> starts;
  if (merge) {
    starts = step_starts(c.windows, data.every);
  } else {
    for (std::size_t i = 0; i < c.windows.size(); ++i) {
      starts.push_back(i);
    }
  }
  fill(data, c, starts, values.top);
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
