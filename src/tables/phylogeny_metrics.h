// Phylogenetic metrics through a run: at the end of every window of Run
// Info's rules and at the end of the run, the metrics of the saved
// genotypes that have living creatures then, on the genebank's phylogeny,
// from one replay through history's run tracker. Start at
// write_phylogeny_metrics.
#pragma once

#include <string>

#include "history/phylogeny.h"
#include "summary/analysis.h"
#include "summary/progress.h"
#include "tables/table_writer.h"

namespace tables {

struct MetricsValues {
  std::string directory;          // the run directory
  std::string input = "break.1";  // the first file of its series
  long every = 100;               // window length, millions of instructions; 0: the end only
};

// time, living, covered, coverage, taxa, pd, mpd, mrca_time, depth_mean.
Shape metrics_shape();

// One row per window end, written as the replay goes. A Result that is not
// kDone carries the batch message; the rows before it are written.
summary::Result write_phylogeny_metrics(const history::Phylogeny& tree,
                                        const MetricsValues& values,
                                        summary::Progress& progress,
                                        TableWriter& w);

}  // namespace tables
