// The abundance figure, in two replays of the run so that what it holds
// grows with the figure and not with the windows times the classes alive:
// the first finds the classes shown (the whole run's highest counts rank
// them) and the span of the windows, the second takes at each window only
// the shown classes' counts and the total of the others, merged into steps
// as it goes by the rule of plots/window_ends.h.
#include "plots/abundance_plot.h"

#include <malloc.h>

#include <algorithm>
#include <cstdint>

#include "plots/chart.h"
#include "plots/class_strokes.h"
#include "plots/window_ends.h"
#include "rundata/break_line.h"

namespace plots {
namespace {

// A class shown on its own.
struct Shown {
  std::int32_t size = 0;
  std::int32_t label = 0;  // 0 for the size class as a whole
};

// The first replay's blocks: the window span and the classes shown.
class Survey : public summary::BlockSink {
 public:
  Survey(int index, int top) : index_(index), top_(top) {}
  bool wants(int index) const override { return index == index_; }
  void block(int, const summary::SortTree& s, int update, const summary::BlockWhen& when) override {
    if (update != 0) {
      const auto sctime = static_cast<std::uint32_t>(when.start / rundata::kMillion);
      first_sctime = windows == 0 ? sctime : first_sctime;
      last_sctime = sctime;
      ++windows;
      return;
    }
    summary::ForEachRecord(s, [&](const summary::gene_dat& e, const summary::pop_dat&) {
      if (static_cast<int>(shown.size()) >= top_) {
        return false;
      }
      shown.push_back({e.t->size, e.index < 0 ? 0 : e.index});
      return true;
    });
  }

  std::size_t windows = 0;         // window blocks
  std::uint32_t first_sctime = 0;  // the first window's start, whole millions
  std::uint32_t last_sctime = 0;   // the last one's
  std::vector<Shown> shown;        // highest peak first

 private:
  const int index_;  // 0 size classes, 1 genotypes
  const int top_;    // classes shown at most
};

// The second replay's blocks, each window's numbers held only until the
// next window says whether the step ends with it.
class Points : public summary::BlockSink {
 public:
  Points(int index, long every, bool merge, const std::vector<Shown>& shown, AbundanceData& data)
      : index_(index), steps_(every, merge), shown_(shown), data_(data) {
    data_.counts.assign(shown.size(), {});
    pending_.counts.resize(shown.size());
  }
  bool wants(int index) const override { return index == index_; }
  void block(int, const summary::SortTree& s, int update, const summary::BlockWhen& when) override {
    if (update == 0) {
      return;
    }
    const double start = rundata::instant_millions(when.start);
    // The first window starts the first step; a later one that starts a
    // step ends the last with the window before it, at that window's end.
    if (steps_.starts_step(static_cast<std::uint32_t>(when.start / rundata::kMillion))) {
      if (started_) {
        add(pending_.end);
      } else {
        first_point(s, start);
      }
    }
    started_ = true;
    pending_.end = rundata::instant_millions(when.end);
    pending_.other = static_cast<double>(s.ends());
    for (std::size_t k = 0; k < shown_.size(); ++k) {
      const std::int32_t end = s.end_of(shown_[k].size, shown_[k].label);
      pending_.counts[k] = end;
      pending_.other -= end;
    }
  }
  // The last step ends with the last window.
  void finish() {
    if (started_) {
      add(pending_.end);
    }
  }

 private:
  // The last window seen.
  struct Pending {
    double end = 0;              // millions
    std::vector<double> counts;  // the shown classes' counts at its end
    double other = 0;            // the others' together
  };

  // The first point: the counts at the first window's start.
  void first_point(const summary::SortTree& s, double start) {
    pending_.other = 0;
    std::fill(pending_.counts.begin(), pending_.counts.end(), 0);
    summary::ForEachRecord(s, [&](const summary::gene_dat& e, const summary::pop_dat& d) {
      const std::int32_t label = e.index < 0 ? 0 : e.index;
      auto it = std::find_if(shown_.begin(), shown_.end(), [&](const Shown& c) {
        return c.size == e.t->size && c.label == label;
      });
      if (it == shown_.end()) {
        pending_.other += d.beg;
      } else {
        pending_.counts[static_cast<std::size_t>(it - shown_.begin())] = d.beg;
      }
      return true;
    });
    add(start);
  }
  void add(double time) {
    data_.times.push_back(time);
    for (std::size_t k = 0; k < shown_.size(); ++k) {
      data_.counts[k].push_back(pending_.counts[k]);
    }
    data_.other.push_back(pending_.other);
  }

  const int index_;                  // 0 size classes, 1 genotypes
  StepRule steps_;                   // which windows end a step
  const std::vector<Shown>& shown_;  // the classes shown
  AbundanceData& data_;              // where the points go
  bool started_ = false;             // the first window has been seen
  Pending pending_;
};

// The progress of one replay of two: the series ends only with the last.
class Pass : public summary::Progress {
 public:
  Pass(summary::Progress& inner, bool last) : inner_(inner), last_pass_(last) {}
  void show_time(std::uint32_t ctime, std::uint32_t time) override {
    inner_.show_time(ctime, time);
  }
  void show_memory() override { inner_.show_memory(); }
  void done() override {
    if (last_pass_) {
      inner_.done();
    }
  }

 private:
  summary::Progress& inner_;  // who shows the progress
  const bool last_pass_;      // the second replay
};

}  // namespace

summary::Result abundance_plot_data(const AbundanceValues& values,
                                    summary::Progress& progress,
                                    AbundanceData& data) {
  data = {};
  tables::CountsValues counts = values.counts;
  const bool merge = counts.every == 0;
  if (merge) {
    counts.every = 1;
  }
  const int index = counts.genotypes ? 1 : 0;
  Survey survey(index, values.top);
  Pass first(progress, false);
  summary::Result res = tables::counts_blocks(counts, first, survey);
  if (res.outcome != summary::Outcome::kDone) {
    return res;
  }
  data.every = counts.every;
  if (merge && survey.windows != 0) {
    data.every = default_step(static_cast<long>(survey.last_sctime) -
                              static_cast<long>(survey.first_sctime) + 1);
  }
  for (const Shown& c : survey.shown) {
    data.names.push_back(tables::class_name(c.size, c.label));
  }
  // The first replay's trees are freed, but in the malloc arenas of its
  // threads, which the second replay's threads need not get: their pages
  // go back now, or the peak would hold both replays' trees.
  malloc_trim(0);
  Points points(index, data.every, merge, survey.shown, data);
  Pass second(progress, true);
  res = tables::counts_blocks(counts, second, points);
  if (res.outcome != summary::Outcome::kDone) {
    return res;
  }
  points.finish();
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

void abundance_from_ends(const WindowEnds& ends, int top, AbundanceData& data) {
  data = {};
  data.every = ends.every;
  const std::size_t shown = std::min(ends.peaks.size(), static_cast<std::size_t>(std::max(top, 0)));
  for (std::size_t k = 0; k < shown; ++k) {
    data.names.push_back(tables::class_name(ends.peaks[k].size, ends.peaks[k].label));
  }
  data.times = ends.times;
  data.counts.assign(shown, std::vector<double>(ends.times.size(), 0));
  data.other.assign(ends.times.size(), 0);
  for (std::size_t t = 0; t < ends.times.size(); ++t) {
    for (const ClassCount& r : ends.at(t)) {
      auto it =
          std::find_if(ends.peaks.begin(), ends.peaks.begin() + static_cast<std::ptrdiff_t>(shown),
                       [&](const ClassCount& p) { return p.size == r.size && p.label == r.label; });
      if (it != ends.peaks.begin() + static_cast<std::ptrdiff_t>(shown)) {
        data.counts[static_cast<std::size_t>(it - ends.peaks.begin())][t] = r.count;
      } else {
        data.other[t] += r.count;
      }
    }
  }
}

namespace {

// Where each class (the shown ones, then "other") reaches at each point:
// its count or share for lines; for a stack, the sum of those below it and
// its own.
struct ClassHeights {
  std::vector<std::vector<double>> tops;  // [class][point]
  double highest = 0;
  double lowest = 0;  // the least value above 0, for a log axis
};

ClassHeights class_heights(const AbundanceData& data, bool share, bool lines) {
  const std::size_t n = data.names.size();
  ClassHeights h;
  h.tops.assign(n + 1, std::vector<double>(data.times.size(), 0));
  for (std::size_t t = 0; t < data.times.size(); ++t) {
    double living = data.other[t];
    for (std::size_t k = 0; k < n; ++k) {
      living += data.counts[k][t];
    }
    double sum = 0;
    for (std::size_t k = 0; k <= n; ++k) {
      double v = k < n ? data.counts[k][t] : data.other[t];
      if (share) {
        v = living > 0 ? v / living : 0;
      }
      sum += v;
      double top = lines ? v : sum;
      h.tops[k][t] = top;
      h.highest = std::max(h.highest, top);
      if (top > 0 && (h.lowest == 0 || top < h.lowest)) {
        h.lowest = top;
      }
    }
  }
  return h;
}

}  // namespace

std::string draw_abundance(Figure& figure,
                           const AbundanceData& data,
                           const AbundanceLook& look,
                           const std::string& title,
                           LegendMode legend_mode) {
  Measure measure = figure_measure(figure);
  const std::size_t n = data.names.size();
  const bool lines = look.lines || look.log_y;
  const ClassHeights heights = class_heights(data, look.share, lines);
  const std::vector<std::vector<double>>& tops = heights.tops;
  const double highest = heights.highest;
  const double lowest = heights.lowest;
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
      if (k < n) {
        figure.link(data.names[k], 4);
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
    if (k < n) {
      figure.link(data.names[k]);
    }
    fill_styled(cr, c, style);
  }
  unclip(figure);
  draw_chart_frame(figure, *layout);
  draw_legend(figure, placed.below_height > 0 ? layout->below : layout->side, placed.items);
  return {};
}

}  // namespace plots
