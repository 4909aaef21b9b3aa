// Each window end looks up the saved genotypes' counts in the tracker by
// size and label number, worked out once, so that a window costs a pass
// over the saved genotypes and one walk of the tree whatever the run's
// other genotypes.
#include "tables/phylogeny_metrics.h"

#include <climits>
#include <cstdint>
#include <optional>
#include <vector>

#include "history/run_tracker.h"
#include "history/tree_metrics.h"
#include "summary/genotype_counts.h"

namespace tables {
namespace {

struct Saved {
  int id = 0;              // the node
  std::int32_t size = 0;   // its genome size
  std::int32_t label = 0;  // and label number, as the tracker keys it
};

template <typename T>
Cell or_none(const std::optional<T>& v) {
  return v ? Cell(*v) : Cell(std::nullopt);
}

}  // namespace

Shape metrics_shape() {
  return Shape{
      {"time", "living", "covered", "coverage", "taxa", "pd", "mpd", "mrca_time", "depth_mean"},
      0,
      "windows",
      "windows"};
}

summary::Result write_phylogeny_metrics(const history::Phylogeny& tree,
                                        const MetricsValues& values,
                                        summary::Progress& progress,
                                        TableWriter& w) {
  std::vector<Saved> saved;
  for (int id = 0; id < tree.size(); ++id) {
    const history::PhyloNode& n = tree.node(id);
    if (n.saved) {
      saved.push_back({id, n.size, summary::Lbl2Int(n.label.c_str())});
    }
  }
  std::vector<int> living_ids;
  auto window_end = [&](std::uint64_t time, const history::RunTracker& tracker) {
    living_ids.clear();
    std::int64_t covered = 0;
    for (const Saved& s : saved) {
      const history::GenotypeRun* g = tracker.find(s.size, s.label);
      if (g != nullptr && g->count > 0) {
        living_ids.push_back(s.id);
        covered += g->count;
      }
    }
    const std::int64_t living = tracker.living();
    const history::TreeMetrics m = history::tree_metrics(tree, living_ids);
    std::optional<double> coverage;
    if (living > 0) {
      coverage = static_cast<double>(covered) / static_cast<double>(living);
    }
    w.row({time, living, covered, or_none(coverage), m.taxa, m.pd, or_none(m.mpd),
           or_none(m.mrca_time), or_none(m.depth_mean)});
  };
  // Without windows the one window is longer than any run: it ends at the end.
  history::RunValues run{values.directory, values.input, values.every > 0 ? values.every : LONG_MAX,
                         std::nullopt};
  history::RunTracker tracker;
  return history::track_run(run, progress, tracker, window_end);
}

}  // namespace tables
