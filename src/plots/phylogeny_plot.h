// `quorin plot phylogeny`: the genebank's tree against time. Each genotype
// is a line from its origin to its extinction (with --run; else to the last
// time the genebank names), joined to its parent's line where it began,
// coloured by genome size and as wide as the highest share of the
// population it reached; the dominant line of descent is traced over it.
// With --run its numbers come from the per-genotype run tracker of
// history/. Start at phylogeny_plot_data.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "history/genotype_table.h"
#include "history/phylogeny.h"
#include "history/run_tracker.h"
#include "plots/chart.h"
#include "plots/plot_output.h"
#include "summary/analysis.h"
#include "summary/progress.h"

namespace plots {

struct PhylogenyPlotValues {
  std::optional<std::string> run;  // the run directory, when the lines end at extinctions
  std::string input = "break.1";   // its first break file
};

struct PhylogenyPlotData {
  struct Line {
    std::string genotype;
    int parent = -1;        // the parent's row, -1 for a root
    double start = 0;       // origin, millions of instructions
    double end = 0;         // extinction, or the end
    std::int32_t size = 0;  // genome size
    double peak_share = 0;  // the record's highest share of the population; 0 unsaved
    bool dominant = false;  // on the dominant line of descent
  };
  std::vector<Line> rows;  // top to bottom: each genotype above its children, eldest first
  double t_lo = 0;         // the time axis, millions
  double t_hi = 1;
  std::int32_t size_lo = 0;  // the genome sizes, for the colours
  std::int32_t size_hi = 0;
  std::string dominant;  // the genotype the marked line leads to; empty for none
  bool from_run = false;
};

// The lines of tree (built from table); with values.run the run is
// replayed for each line's end and the genotype with the most creatures at
// the end. A Result that is not kDone carries the batch message.
summary::Result phylogeny_plot_data(const history::GenotypeTable& table,
                                    const history::Phylogeny& tree,
                                    const PhylogenyPlotValues& values,
                                    summary::Progress& progress,
                                    PhylogenyPlotData& data);

// The same lines from a replay already made: its tracker at the end of the
// run, which was at run_end (instructions); without one, as without --run.
void phylogeny_lines(const history::GenotypeTable& table,
                     const history::Phylogeny& tree,
                     const history::RunTracker* run,
                     std::uint64_t run_end,
                     PhylogenyPlotData& data);

// The page height, in points, that keeps every genotype's name at 8 points,
// up to a limit past which the names are left out.
double phylogeny_page_height(std::size_t rows);

std::string draw_phylogeny(Figure& figure,
                           const PhylogenyPlotData& data,
                           const std::string& title,
                           LegendMode legend = LegendMode::kAuto);

}  // namespace plots
