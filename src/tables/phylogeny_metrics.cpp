// Each window end walks the genotypes alive then, each found once on the
// tree by size and label number when the tracker first meets it, and the
// metrics walk their paths to the roots: a window costs what lives, not the
// genebank or the run's other genotypes.
#include "tables/phylogeny_metrics.h"

#include <climits>
#include <cstdint>
#include <optional>
#include <span>
#include <unordered_map>
#include <vector>

#include "history/run_tracker.h"
#include "history/tree_metrics.h"
#include "summary/genotype_counts.h"

namespace tables {
namespace {

std::int64_t key(std::int32_t size, std::int32_t label) {
  return static_cast<std::int64_t>(size) << 32 | static_cast<std::uint32_t>(label);
}

template <typename T>
Cell or_none(const std::optional<T>& v) {
  return v ? Cell(*v) : Cell(std::nullopt);
}

}  // namespace

Shape metrics_shape() {
  return Shape{
      {"time", "living", "covered", "coverage", "taxa", "pd", "mpd", "mrca_time", "depth_mean"}};
}

summary::Result write_phylogeny_metrics(const history::Phylogeny& tree,
                                        const MetricsValues& values,
                                        summary::Progress& progress,
                                        TableWriter& w) {
  std::unordered_map<std::int64_t, int> saved;  // size and label number -> node
  for (int id = 0; id < tree.size(); ++id) {
    const history::PhyloNode& n = tree.node(id);
    if (n.saved) {
      saved.emplace(key(n.size, summary::Lbl2Int(n.label.c_str())), id);
    }
  }
  std::vector<int> node_of;  // [the tracker's genotype] its saved node, -1 for none
  std::vector<int> living_ids;
  history::MetricsScratch scratch;
  auto window_end = [&](std::uint64_t time, const history::RunTracker& tracker) {
    std::span<const history::GenotypeRun> met = tracker.genotypes();
    for (std::size_t i = node_of.size(); i < met.size(); ++i) {
      auto it = saved.find(key(met[i].size, met[i].label));
      node_of.push_back(it != saved.end() ? it->second : -1);
    }
    living_ids.clear();
    std::int64_t covered = 0;
    for (int i : tracker.alive()) {
      const int id = node_of[static_cast<std::size_t>(i)];
      if (id >= 0) {
        living_ids.push_back(id);
        covered += met[static_cast<std::size_t>(i)].count;
      }
    }
    const std::int64_t living = tracker.living();
    const history::TreeMetrics m = history::tree_metrics(tree, living_ids, scratch);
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
