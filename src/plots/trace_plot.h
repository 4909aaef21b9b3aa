// `quorin plot trace`: the trajectory of two classes, the count (or the
// instructions) of one against the other's, coloured from early to late with
// a colour bar in time and its start and end marked. The points are those
// the Trace display draws, taken from its replay as it draws them. Start at
// trace_plot_data.
#pragma once

#include <string>
#include <vector>

#include "displays/trace_setup.h"
#include "plots/chart.h"
#include "plots/plot_output.h"

namespace plots {

struct TraceData {
  std::vector<PathPoint> points;  // x and y as plotted, t in millions of instructions
  Axis x;                         // "population of 0080aaa", ranges of the data
  Axis y;
};

// Runs the Trace replay headless on values that passed trace_check. Empty
// on success, else the display's message.
std::string trace_plot_data(const displays::TraceValues& values, TraceData& data);

}  // namespace plots
