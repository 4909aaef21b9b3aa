// `quorin plot abundance`: the counts of the classes that peak highest over
// a run, through time, as a stacked area or as lines, the other classes in
// one grey band. The counts come from the counts replay of the tables, one
// point per window end, in two replays: one ranks the classes, the other
// keeps only the counts the figure draws. Without --every the replay runs in
// windows of one million instructions, and these are merged into about 500
// steps by the rule the replay itself follows for longer windows, so the
// figure holds exactly the numbers `quorin counts --every N` gives. Start at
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

// The steps a run of `millions` instructions is cut into without --every:
// the nice length (1, 2 or 5 times a power of ten) giving at most 500.
long abundance_default_every(long millions);

// Replays the run. A Result that is not kDone carries the batch message.
summary::Result abundance_plot_data(const AbundanceValues& values,
                                    summary::Progress& progress,
                                    AbundanceData& data);

std::string draw_abundance(Figure& figure,
                           const AbundanceData& data,
                           bool lines,
                           const std::string& title);

}  // namespace plots
