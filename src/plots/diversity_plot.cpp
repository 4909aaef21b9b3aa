// The diversity figure. Time is shown in millions of instructions, the unit
// of every other time in quorin's figures. The axes span the data, and at
// least the bounds the range file gives, as the display would show them.
#include "plots/diversity_plot.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "displays/diversity.h"
#include "displays/messages.h"
#include "platform/files/paths.h"
#include "plots/path_figure.h"

namespace plots {
namespace {

// A diversity series is read whole into DiversityData and only then drawn, as one variable against
// the other or as panels over time. plot_diversity runs the checks, the reading and the drawing in
// that order, and the first message that is not empty ends it. The reading goes through the shared
// state displays::diversity: series.next() must come before putout() and div_time are read for a
// record. The axes start reversed, are widened by bounds and records, and are settled last.
constexpr int kTime = 1;  // the variable number of "Time"

// Bounds and records both pass through here, so that they share a unit on the axis: a Time of
// 2500000 becomes 2.5, any other variable is unchanged.
double shown(int variable, double value) {
  return variable == kTime ? value / 1e6 : value;
}

std::string axis_name(int variable) {
  if (variable == kTime) {
    return "Time (millions of instructions)";
  }
  const displays::DivVariable& v = displays::div_variable(variable);
  return std::string(v.name) + " (" + v.description + ")";
}

// A NaN leaves the axis as it is, because std::min and std::max keep their first argument when the
// comparison fails.
void widen(Axis& axis, double v) {
  axis.lo = std::min(axis.lo, v);
  axis.hi = std::max(axis.hi, v);
}

// Reversed infinities, so that the first value widened sets both ends. Such an axis must pass
// through settle before it is drawn.
Axis empty_axis(int variable) {
  return {axis_name(variable), std::numeric_limits<double>::infinity(),
          -std::numeric_limits<double>::infinity(), displays::div_variable(variable).name};
}

void settle(Axis& axis) {
  if (!(axis.lo <= axis.hi)) {
    axis.lo = 0;  // no record and no bounds: an axis of its own
    axis.hi = 1;
  }
}

}  // namespace

std::string diversity_plot_check(const DiversityPlotValues& values) {
  const displays::DiversityValues form{values.directory, values.x_var, values.y_var,
                                       values.datafile, values.rangefile};
  return kit::first_refusal(form, displays::diversity_check, displays::kDiversityFields)
      .batch_text();
}

// Relies on diversity_plot_check having accepted the names. On a refusal data may hold some
// records and unsettled axes, so it is fit for use only when the message is empty.
std::string diversity_plot_data(const DiversityPlotValues& values, DiversityData& data) {
  namespace msg = displays::msg;
  displays::DiversityState& d = displays::diversity;
  int x = displays::setxy(values.x_var.c_str());
  int y = displays::setxy(values.y_var.c_str());
  data = {};
  data.x = empty_axis(x);
  data.y = empty_axis(y);
  data.x_is_time = x == kTime;
  data.y_is_time = y == kTime;
  // NaN stands for a bound not given, which the isfinite test below skips. Without a range file
  // the records alone set the axes.
  float xn = NAN, xx = NAN, yn = NAN, yx = NAN;
  if (rundata::divrange_read(files::join(values.directory, values.rangefile), values.x_var,
                             values.y_var, xn, xx, yn, yx)) {
    for (auto [axis, variable, bound] :
         {std::tuple{&data.x, x, xn}, {&data.x, x, xx}, {&data.y, y, yn}, {&data.y, y, yx}}) {
      if (std::isfinite(bound)) {
        // Bounds only widen: 0 and 5 with records from 3 to 8 give an axis from 0 to 8.
        widen(*axis, shown(variable, bound));
      }
    }
  }
  rundata::DivSeries series(displays::diversity);
  if (!series.open(values.directory, values.datafile)) {
    return displays::diversity_message(msg::kDataFileNotFound, values.datafile);
  }
  if (!series.genotypes()) {
    for (const std::string* var : {&values.x_var, &values.y_var}) {
      if (displays::setxy(var->c_str()) >= displays::kFirstGenotypeVariable) {
        return displays::diversity_message(msg::kNoGenotypes, *var, values.datafile);
      }
    }
  }
  while (series.next()) {
    // t is kept even when neither variable is Time, for the path figure and the panels over time
    // both need it.
    PathPoint p{shown(x, displays::putout(x)), shown(y, displays::putout(y)), d.div_time / 1e6};
    widen(data.x, p.x);
    widen(data.y, p.y);
    data.records.push_back(p);
  }
  series.close();
  // The loop ends in the same way for a failure as for the end of the series, so the cause is
  // asked for afterwards and a partial series is refused.
  if (!series.unreadable().empty()) {
    return displays::diversity_message(msg::kDataFileUnreadable, series.unreadable());
  }
  if (series.cut()) {
    return displays::diversity_message(msg::kDataFileCut, values.datafile);
  }
  settle(data.x);
  settle(data.y);
  return {};
}

std::string draw_diversity(Figure& figure,
                           const DiversityData& data,
                           bool against_time,
                           const std::string& title,
                           LegendMode legend) {
  Measure measure = figure_measure(figure);
  // The first and last records give the time range, which holds only while the records are in time
  // order.
  double t_lo = data.records.empty() ? 0 : data.records.front().t;
  double t_hi = data.records.empty() ? 1 : data.records.back().t;
  if (against_time) {
    Axis time{axis_name(kTime), t_lo, t_hi, "Time (millions)", true};
    // The variables other than Time, each the value of a record it takes.
    std::vector<Axis> ys;
    // Runs parallel to ys: with Time as x and GenoDiv as y there is one panel, and it reads
    // PathPoint::y.
    std::vector<double PathPoint::*> values;
    if (!data.x_is_time) {
      ys.push_back(data.x);
      values.push_back(&PathPoint::x);
    }
    if (!data.y_is_time) {
      ys.push_back(data.y);
      values.push_back(&PathPoint::y);
    }
    // Tests the variable numbers kept in data, so it also holds for a caller that skips the test
    // by name in plot_diversity.
    if (ys.empty()) {
      return kAgainstTimeNeedsAVariable;
    }
    auto layout = chart_layout(measure, figure.width(), figure.height(), title, time, ys, 0);
    if (!layout) {
      return kFigureTooSmall;
    }
    draw_chart_frame(figure, *layout);
    for (std::size_t panel = 0; panel < ys.size(); ++panel) {
      std::vector<PathPoint> line;
      for (const PathPoint& r : data.records) {
        line.push_back({r.t, r.*values[panel], r.t});
      }
      draw_line(figure, layout->panels[panel], line, class_colour(4));
    }
    return {};
  }
  return draw_path_figure(figure, data.records, data.x, data.y, title, legend);
}

std::string plot_diversity(const DiversityPlotValues& values, const FigureRequest& request) {
  std::string why = diversity_plot_check(values);
  if (why.empty() && values.against_time && values.x_var == "Time" && values.y_var == "Time") {
    why = kAgainstTimeNeedsAVariable;  // refused before the series is read
  }
  DiversityData data;
  if (why.empty()) {
    why = diversity_plot_data(values, data);
  }
  if (!why.empty()) {
    return why;
  }
  // The lambda refers to data, values and request, which must outlive its use inside plot_write.
  return plot_write(request, [&](Figure& figure) {
    return draw_diversity(figure, data, values.against_time, request.title, request.legend);
  });
}

}  // namespace plots
