// Distances on a phylogeny and the metrics of a set of its nodes (the living
// genotypes at some time): Faith's phylogenetic diversity, the mean pairwise
// distance, the most recent common ancestor and the mean depth. Lengths are
// the nodes' branches, in instructions; the tables show them in millions.
// The metrics walk only the paths from the set's nodes to their roots, so
// a replay may ask at every window.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <vector>

#include "history/phylogeny.h"

namespace history {

// The most recent common ancestor of a and b, or -1 when they are in
// different trees.
int mrca(const Phylogeny& tree, int a, int b);
// The patristic distance of a and b, in instructions: the branch lengths on
// the path between them; nothing when they are in different trees. Exact
// for paths of up to some 8,000 branches of the origins a genebank can hold.
std::optional<std::uint64_t> patristic_distance(const Phylogeny& tree, int a, int b);

struct TreeMetrics {
  int taxa = 0;               // distinct nodes of the set
  double pd = 0;              // total branch length joining them and their roots, millions
  std::optional<double> mpd;  // mean distance over pairs in one tree, millions; none without a pair
  std::optional<std::uint64_t>
      mrca_time;                     // origin of their common ancestor; none across trees or empty
  std::optional<double> depth_mean;  // mean ancestors back to the root; none when empty
};

// What tree_metrics counts in, kept from one call to the next: a replay
// that asks at every window then pays for the paths from the set's nodes to
// their roots, not for the whole tree. One per tree; empty between calls.
struct MetricsScratch {
  std::vector<std::int64_t> below;  // [node] members of the set in its subtree
  std::vector<char> member;         // [node] in the set
  std::vector<int> touched;         // the nodes whose counts are not 0
};

// The metrics of the nodes whose ids are in set (repeats count once).
TreeMetrics tree_metrics(const Phylogeny& tree, std::span<const int> set);
TreeMetrics tree_metrics(const Phylogeny& tree, std::span<const int> set, MetricsScratch& scratch);

}  // namespace history
