// Pairwise sums without pairs: an edge lies on the path of every pair with
// one end below it and one above, so the mean pairwise distance is the sum
// over edges of length x below x (tree's set - below), over the pairs. Only
// the edges on the members' paths to their roots have members below them.
#include "history/tree_metrics.h"

#include <vector>

#include "rundata/break_line.h"

namespace history {

int mrca(const Phylogeny& tree, int a, int b) {
  if (tree.root_of(a) != tree.root_of(b)) {
    return -1;
  }
  while (tree.node(a).depth > tree.node(b).depth) {
    a = tree.node(a).parent;
  }
  while (tree.node(b).depth > tree.node(a).depth) {
    b = tree.node(b).parent;
  }
  while (a != b) {
    a = tree.node(a).parent;
    b = tree.node(b).parent;
  }
  return a;
}

std::optional<std::uint64_t> patristic_distance(const Phylogeny& tree, int a, int b) {
  const int m = mrca(tree, a, b);
  if (m < 0) {
    return std::nullopt;
  }
  std::uint64_t d = 0;
  for (int x : {a, b}) {
    for (; x != m; x = tree.node(x).parent) {
      d += tree.node(x).branch;
    }
  }
  return d;
}

TreeMetrics tree_metrics(const Phylogeny& tree, std::span<const int> set) {
  MetricsScratch scratch;
  return tree_metrics(tree, set, scratch);
}

TreeMetrics tree_metrics(const Phylogeny& tree, std::span<const int> set, MetricsScratch& s) {
  TreeMetrics m;
  const auto count = static_cast<std::size_t>(tree.size());
  if (s.below.size() != count) {
    s.below.assign(count, 0);
    s.member.assign(count, 0);
  }
  // Each member counts once on every node from itself up to its root.
  std::int64_t depths = 0;
  int first = -1;
  for (int id : set) {
    if (s.member[static_cast<std::size_t>(id)]) {
      continue;
    }
    s.member[static_cast<std::size_t>(id)] = 1;
    ++m.taxa;
    depths += tree.node(id).depth;
    first = first < 0 ? id : first;
    for (int v = id; v >= 0; v = tree.node(v).parent) {
      std::int64_t& below = s.below[static_cast<std::size_t>(v)];
      if (below++ == 0) {
        s.touched.push_back(v);
      }
    }
  }
  if (m.taxa > 0) {
    m.depth_mean = static_cast<double>(depths) / m.taxa;
    double pd = 0;
    double pair_sum = 0;
    double pairs = 0;
    for (int v : s.touched) {
      const PhyloNode& n = tree.node(v);
      const auto k = static_cast<double>(s.below[static_cast<std::size_t>(v)]);
      if (n.parent < 0) {
        pairs += k * (k - 1) / 2;
        continue;
      }
      const auto in_tree = static_cast<double>(s.below[static_cast<std::size_t>(tree.root_of(v))]);
      pd += static_cast<double>(n.branch);
      pair_sum += static_cast<double>(n.branch) * k * (in_tree - k);
    }
    m.pd = pd / rundata::kMillion;
    if (pairs > 0) {
      m.mpd = pair_sum / pairs / rundata::kMillion;
    }
    // The common ancestor is the lowest node above the first member that
    // holds them all; none when another tree holds some.
    if (s.below[static_cast<std::size_t>(tree.root_of(first))] == m.taxa) {
      int a = first;
      while (s.below[static_cast<std::size_t>(a)] < m.taxa) {
        a = tree.node(a).parent;
      }
      m.mrca_time = tree.node(a).origin_time;
    }
  }
  for (int v : s.touched) {
    s.below[static_cast<std::size_t>(v)] = 0;
  }
  for (int id : set) {
    s.member[static_cast<std::size_t>(id)] = 0;
  }
  s.touched.clear();
  return m;
}

}  // namespace history
