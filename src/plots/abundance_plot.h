// `quorin plot abundance`: the counts of the classes that peak highest over
// a run, through time, as a stacked area or as lines (on a log axis with
// --log-y), the other classes in one grey band; with --share each as its
// fraction of the population. The counts are those of `quorin counts
// --every N`, one point per step as plots/window_ends.h makes them, but
// taken in two replays: one ranks the classes, the other keeps only the
// counts the figure draws, so that its memory follows the figure and not
// the windows times the classes alive. Start at
// abundance_plot_data.
#pragma once

#include <string>
#include <vector>

#include "plots/chart.h"
#include "plots/plot_output.h"
#include "plots/window_ends.h"
#include "summary/progress.h"
#include "tables/counts.h"

namespace plots {

// How the numbers are drawn.
struct AbundanceLook {
  bool lines = false;  // lines instead of a stacked area; always on a log axis
  bool share = false;  // each class's fraction of the population
  bool log_y = false;  // a logarithmic y axis
};

struct AbundanceValues {
  tables::CountsValues counts;  // directory, input, genotypes; every 0: about 500 steps
  int top = 12;                 // classes shown on their own
  AbundanceLook look;
};

// The figure's numbers.
struct AbundanceData {
  long every = 0;                           // the window length used, millions
  std::vector<double> times;                // millions of instructions: the first start, then
                                            // each window's end
  std::vector<std::string> names;           // the top classes, highest peak first
  std::vector<std::vector<double>> counts;  // counts[class][time]
  std::vector<double> other;                // all the other classes together
};

// Replays the run. A Result that is not kDone carries the batch message.
summary::Result abundance_plot_data(const AbundanceValues& values,
                                    summary::Progress& progress,
                                    AbundanceData& data);
// The legend's items in the order of the classes (the top ones, then
// "other"), each in its class's colour and style.
std::vector<LegendItem> abundance_legend(const AbundanceData& data, bool lines);

// The same from the points of a replay already made (one replay of a
// followed run: the classes are those that peak highest so far).
void abundance_from_ends(const WindowEnds& ends, int top, AbundanceData& data);

std::string draw_abundance(Figure& figure,
                           const AbundanceData& data,
                           const AbundanceLook& look,
                           const std::string& title,
                           LegendMode legend = LegendMode::kAuto);

}  // namespace plots
