// The figure of a path through two variables over time, which Trace and
// Diversity both draw: x against y, coloured from early to late, with the
// start and end marked and a colour bar in millions of instructions.
#pragma once

#include <string>
#include <vector>

#include "plots/chart.h"
#include "plots/plot_output.h"

namespace plots {

std::string draw_path_figure(Figure& figure,
                             const std::vector<PathPoint>& points,
                             const Axis& x,
                             const Axis& y,
                             const std::string& title,
                             LegendMode legend = LegendMode::kAuto);

}  // namespace plots
