// Where the bands of a Muller figure lie: each drawn genotype a band that
// holds the bands of its drawn descendants, over the points of a replay.
// A pure function over a parent map and counts, so that it is tested on a
// hand-made tree: the tree's own readers and the replay stay outside.
// Start at muller_layout.
#pragma once

#include <cstdint>
#include <utility>
#include <vector>

namespace plots {

// The counts at one point: the creatures alive, and those of nodes of the
// tree (node, count); creatures of no node are in `living` only.
struct MullerPoint {
  std::int64_t living = 0;
  std::vector<std::pair<int, std::int64_t>> counts;
};

struct MullerLayout {
  // The bands in drawing order: a band comes before the bands it holds,
  // roots and siblings in the order of their nodes.
  std::vector<int> node;    // the node each band draws
  std::vector<int> parent;  // the band that holds it, -1 for a root's band
  std::vector<int> clade;   // which child of a root it descends from (0, 1, ...), -1 for a root
  std::vector<int> depth;   // bands that hold it
  // [band][point], shares of the living: what the band holds alone (its
  // node and the nodes merged into it), and its extent with what it holds.
  std::vector<std::vector<double>> own, lower, upper;
  std::vector<std::vector<std::int64_t>> count;  // [band][point]: the creatures it holds alone
  // [point]: the grey band of everything else, above the trees.
  std::vector<double> other_lower, other_upper;
  std::vector<int> band_of;  // [node]: the band it is drawn in, -1 for the grey band
  int clades = 0;            // children of roots with a band in them
};

// parent[n]: the node's parent, -1 for a root; links that do not lead to a
// root (a cycle) leave their nodes out. A node whose highest share over the
// points is below min_share goes into the band of its nearest drawn
// ancestor; a root is drawn when its whole tree reaches min_share at some
// point, and the nodes of smaller trees go into the grey band. Each band's
// own share is centred in its extent, its children stacked in between.
MullerLayout muller_layout(const std::vector<int>& parent,
                           const std::vector<MullerPoint>& points,
                           double min_share);

}  // namespace plots
