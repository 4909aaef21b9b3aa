// `quorin plot diversity`: the records of a diversity series as a path of
// one variable against the other, coloured by time, or with --against-time
// each variable other than Time against time in a panel of its own. The data come from the
// Diversity display's series reader and variables. Start at
// diversity_plot_data.
#pragma once

#include <string>
#include <vector>

#include "plots/chart.h"
#include "plots/plot_output.h"
#include "rundata/diversity_series.h"

namespace plots {

struct DiversityPlotValues {
  std::string directory;
  std::string x_var = "Time";
  std::string y_var = "GenoDiv";
  std::string datafile = rundata::kDivDataFirst;
  std::string rangefile = rundata::kDivRangeName;
  bool against_time = false;  // two panels over time instead of x against y
};

// The checks of the Diversity form, in its order, and the variable names:
// empty when the values are accepted, else the message.
std::string diversity_plot_check(const DiversityPlotValues& values);

// One record as plotted: x and y in their own units, t in millions of
// instructions since the series began.
struct DiversityData {
  std::vector<PathPoint> records;
  Axis x;  // names and data ranges, widened to the range file's bounds
  Axis y;
  bool x_is_time = false;  // the variable is Time, which --against-time leaves out
  bool y_is_time = false;
};

// The refusal of --against-time with Time for both variables.
inline constexpr const char* kAgainstTimeNeedsAVariable =
    "--against-time needs --x or --y other than Time";

// Reads the whole series. Empty on success, else the display's message (a
// variable the series lacks, a file cut inside a record...).
std::string diversity_plot_data(const DiversityPlotValues& values, DiversityData& data);

// Draws the figure of data on the page.
std::string draw_diversity(Figure& figure,
                           const DiversityData& data,
                           bool against_time,
                           const std::string& title,
                           LegendMode legend = LegendMode::kAuto);

// The whole command: checks, data, figure.
std::string plot_diversity(const DiversityPlotValues& values, const FigureRequest& request);

}  // namespace plots
