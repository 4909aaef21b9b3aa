// The phylogeny of the saved genotypes: one node per genotype, joined to its
// parent by the parent field of its record. A parent that is named but not
// saved is a node of its own (saved false, no record), a root, whose origin
// is its earliest child's, so the edge to that child has length 0. Links are
// mended rather than refused: a link that closes a cycle is dropped (the
// oldest genotype of the cycle becomes a root), a child older than its
// parent gets a branch of length 0; each is warned. Start at
// build_phylogeny(); nodes are numbered in order of origin time.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "history/genotype_table.h"

namespace history {

struct PhyloNode {
  std::string genotype;           // "0045aaa"
  std::int32_t size = 0;          // genome size
  std::string label;              // "aaa"
  bool saved = false;             // a record of the genebank, not only named as a parent
  int record = -1;                // its record in the builder's input, -1 when not saved
  int parent = -1;                // the parent's id, -1 for a root
  std::uint64_t origin_time = 0;  // instructions; an unsaved node's is its earliest child's
  std::uint64_t branch = 0;       // instructions since the parent's origin; 0 for a root
  int depth = 0;                  // ancestors back to its root
};

// One genotype as the builder takes it: its name, its parent's name (empty
// for none) and its origin. The fuzz target and the tests build from these.
struct NodeInput {
  std::string genotype;           // "0045aaa": four or more digits, then the label
  std::string parent;             // empty: a root
  std::uint64_t origin_time = 0;  // instructions
};

class Phylogeny {
 public:
  // The nodes by id: by origin time, ties by name.
  const std::vector<PhyloNode>& nodes() const { return nodes_; }
  const PhyloNode& node(int id) const { return nodes_[static_cast<std::size_t>(id)]; }
  int size() const { return static_cast<int>(nodes_.size()); }
  // The ids of the roots, ascending.
  std::span<const int> roots() const { return roots_; }
  // The ids of a node's children, ascending.
  std::span<const int> children(int id) const;
  // Every id once, each node after all its descendants (for sums up the tree).
  std::span<const int> children_first() const { return children_first_; }
  // The id of a genotype ("0045aaa"), or -1.
  int find(std::string_view genotype) const;
  // The root of a node's tree.
  int root_of(int id) const;
  // What the builder mended, one line each, for stderr.
  const std::vector<std::string>& warnings() const { return warnings_; }

 private:
  friend Phylogeny build_phylogeny(std::span<const NodeInput> inputs);
  std::vector<PhyloNode> nodes_;
  std::vector<int> roots_;
  std::vector<int> child_start_;  // children of id k: child_ids_[child_start_[k], [k+1])
  std::vector<int> child_ids_;
  std::vector<int> children_first_;           // a post-order of every tree
  std::vector<int> root_;                     // each node's root
  std::unordered_map<std::string, int> ids_;  // by genotype name
  std::vector<std::string> warnings_;
};

// The phylogeny of the inputs; record of a saved node is its input's index.
// A name given twice counts once, at its first input (warned).
Phylogeny build_phylogeny(std::span<const NodeInput> inputs);
// The phylogeny of a genebank's records; record is the record's index.
Phylogeny build_phylogeny(const GenotypeTable& table);

}  // namespace history
