// `quorin plot abundance`: the counts of the classes that peak highest over
// a run, through time, as a stacked area or as lines, the other classes in
// one grey band. The counts are those of `quorin counts --every N`, one
// point per step as plots/window_ends.h makes them, but taken in two
// replays: one ranks the classes, the other keeps only the counts the
// figure draws, so that its memory follows the figure and not the windows
// times the classes alive. Start at
// abundance_plot_data.
#pragma once

#include <string>
#include <vector>

#include "plots/plot_output.h"
#include "summary/progress.h"
#include "tables/counts.h"

namespace plots {

struct AbundanceValues {
  tables::CountsValues counts;  // directory, input, genotypes; every 0: about 500 steps
  int top = 12;                 // classes shown on their own
  bool lines = false;           // lines instead of a stacked area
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

std::string draw_abundance(Figure& figure,
                           const AbundanceData& data,
                           bool lines,
                           const std::string& title);

}  // namespace plots
