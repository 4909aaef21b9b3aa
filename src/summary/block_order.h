// The order in which the blocks of one size tree list its entries, kept from
// one block to the next: each node's listed entries sorted on their own, and
// the nodes filed by their first entry. A block sorts again only the nodes
// that changed since the last one, so that a window block costs what its
// window counted and not every class alive. Kept up and walked in
// sort_tree.cpp; a size tree holds one for each kind of block.
#pragma once

#include <cstdint>
#include <set>
#include <vector>

#include "summary/genotype_counts.h"

namespace summary {

struct BlockOrder {
  // A node with an entry listed, under its first entry: by decreasing
  // highest count, and among equal counts the smaller size first.
  struct Filed {
    std::int32_t max;   // highest count of the node's first entry
    std::int32_t size;  // the node's size
    std::int32_t node;  // the node, in SizeTree::nodes
    bool operator<(const Filed& o) const { return max != o.max ? max > o.max : size < o.size; }
  };
  // One node as it was last sorted.
  struct Node {
    std::vector<GenotypeCounts::Ref> run;  // genotype blocks: its genotypes listed, in order
    std::int32_t max = 0;                  // highest count it is filed under
    bool filed = false;                    // it has an entry listed
    std::int64_t ends = 0;                 // its listed entries' counts at the end, added
  };
  std::set<Filed> filed;    // every node with an entry listed
  std::vector<Node> nodes;  // by node of the tree; shorter while the last nodes are unsorted
  int num = 0;              // entries listed
  std::int64_t ends = 0;    // the counts at the end of every entry listed, added
};

}  // namespace summary
