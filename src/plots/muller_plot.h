// `quorin plot muller`: the share of the population each saved genotype
// holds through a run, its band holding the bands of its descendants, the
// creatures of genotypes the genebank does not hold in one grey band. The
// counts are the genotypes' of plots/window_ends.h, placed on the
// genebank's phylogeny by plots/muller_layout.h. Start at muller_from_ends.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "history/phylogeny.h"
#include "plots/chart.h"
#include "plots/muller_layout.h"
#include "plots/plot_output.h"
#include "plots/window_ends.h"
#include "summary/progress.h"
#include "tables/counts.h"
#include "tables/table_writer.h"

namespace plots {

struct MullerValues {
  tables::CountsValues counts;  // directory, input; every 0: about 500 steps
  double min_share = 0.01;      // genotypes that never reach it go into an ancestor's band
};

struct MullerData {
  long every = 0;                        // the step used, millions
  std::vector<double> times;             // millions of instructions, as WindowEnds has them
  std::vector<std::int64_t> living;      // [point] creatures alive
  MullerLayout layout;                   // the bands over the phylogeny's nodes
  std::vector<std::string> names;        // [band] its genotype
  std::vector<std::string> clades;       // [clade] the root's child it is named by
  std::vector<std::int64_t> clade_peak;  // [clade] its highest population, to rank the legend
  bool small_trees = false;  // the grey band holds saved genotypes of trees under min_share too
};

// The bands laid out on tree from the points of a genotype replay
// (replay_genotype_ends).
void muller_from_ends(const WindowEnds& ends,
                      const history::Phylogeny& tree,
                      double min_share,
                      MullerData& data);

std::string draw_muller(Figure& figure,
                        const MullerData& data,
                        const std::string& title,
                        LegendMode legend = LegendMode::kAuto);

// The bands as drawn: time, genotype, parent, population (the creatures
// the band holds alone), lower, upper (its extent with what it holds), a
// row per band and point; the grey band is the genotype "other".
tables::Shape muller_shape();
void write_muller_data(const MullerData& data, tables::TableWriter& w);

}  // namespace plots
