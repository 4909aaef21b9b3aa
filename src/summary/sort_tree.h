// Writing one block of the run summaries: the size classes (or genotypes) of
// a size tree sorted by their highest count in the window, written by
// decreasing count, and among equal counts in the order they were added
// (increasing size, then increasing label). Start at DoUpdate.
#pragma once

#include <cstdint>
#include <cstdio>
#include <functional>
#include <set>
#include <vector>

#include "summary/size_tree.h"

namespace summary {

// One entry of the sort tree: a size class (index -1) or one of its genotypes.
struct gene_dat {
  const tnode* t = nullptr;  // the size class
  pop_dat d;                 // the statistics of the class or of the genotype
  std::int32_t index = -1;   // label number, -1 for the class as a whole
};

// The entries of one block, as the tree's BlockOrder keeps them: per size
// class a run of its entries sorted by decreasing highest count and then by
// label. A block lists them merged by decreasing highest count, and among
// equal counts by size, then label: the order the classic unbalanced tree
// keyed by highest count gave, walked right-node-left. Entries of highest
// count 0 are never listed. Valid until the tree next changes.
class SortTree {
 public:
  SortTree(const SizeTree& t, int index) : t_(t), index_(index) {}
  const SizeTree& tree() const { return t_; }
  // 0: size classes; 1: genotypes.
  int index() const { return index_; }
  // Entries listed.
  int num() const { return t_.order[index_].num; }
  // The counts at the end of the window of every entry listed, added.
  std::int64_t ends() const { return t_.order[index_].ends; }
  // The count at the end of the window of one entry (label ignored in a
  // block of size classes); 0 for an entry the block does not list.
  std::int32_t end_of(std::int32_t size, std::int32_t label) const;

 private:
  const SizeTree& t_;
  const int index_;
};

// Walks a sort tree in the order a block lists it, taking a class's run
// into the merge only when its first entry is due, so that the first 55
// entries cost no more than 55 steps of the merge. Throws TreeError when
// there is no room for the walk.
class BlockCursor {
 public:
  explicit BlockCursor(const SortTree& s);
  // The next entry, false after the last.
  bool next(gene_dat& e);

 private:
  struct Head {
    std::int32_t max;   // highest count of the run's next entry
    std::int32_t size;  // the run's size
    std::int32_t node;  // its node
    std::uint32_t at;   // its next entry
  };
  // Whether a comes out after b: the highest count first, the smaller size
  // among equal ones.
  static bool later(const Head& a, const Head& b) {
    return a.max != b.max ? a.max < b.max : a.size > b.size;
  }

  const SortTree s_;
  const BlockOrder& order_;
  std::set<BlockOrder::Filed>::const_iterator filed_;  // the first run not yet merged
  std::vector<Head> heap_;  // the runs being merged, the next entry due first
};

// When a block's window was. The header gives the time of the window's
// first event (or the replay's start); the bounds are the window's own, by
// the replay's rules: from the threshold it opened at (the replay's start,
// a fragment header; its first event where that passed the next threshold
// too, after a gap longer than a window) to where the next one opens (or a
// fragment header, the last event of the replay). The whole-run block
// spans the replay.
struct BlockWhen {
  std::uint32_t sctime = 0;  // the header's start, millions
  std::uint32_t stime = 0;   // and instructions within the million
  std::uint64_t start = 0;   // the window's bounds, instructions
  std::uint64_t end = 0;
};

// What takes the blocks of a replay instead of the summary files: a table
// of counts, a plot. It is given each block's sort tree, whole.
class BlockSink {
 public:
  virtual ~BlockSink() = default;
  // Whether blocks of size classes (index 0) or of genotypes (1) are wanted;
  // the same answer for every block of a replay, since the order of a kind
  // of block that is not wanted is not kept up.
  virtual bool wants(int index) const = 0;
  // One block; update is 0 for the whole-run block. Called for one block at
  // a time, in the replay's order, but not always on the caller's thread.
  virtual void block(int index, const SortTree& s, int update, const BlockWhen& when) = 0;
};

// Where the blocks of one replay go.
struct BlockFiles {
  std::FILE* souf = nullptr;     // "run_info": size classes
  std::FILE* gouf = nullptr;     // "run_info.g": genotypes
  BlockSink* sink = nullptr;     // takes the blocks instead of the files when set
  BlockWhen when;                // the block's window
  Progress* progress = nullptr;  // told after every block; may be null
};

// The sort tree of t for blocks of every size class (index 0) or every
// genotype whose highest count is not 0 (1), its order first brought up to
// date: the nodes changed since the last block are sorted again. Throws
// TreeError when there is no room.
SortTree Tree2Tree(SizeTree& t, int index);
// One block: header, column line, records; at most 55 when update is not 0.
void OutUpdate(const SortTree& s,
               std::FILE* ouf,
               int update,
               std::uint32_t sctime,
               std::uint32_t stime);
// The records in block order; with update not 0, stops when out_num lines
// have been written.
void OutSearchTree(const SortTree& s, std::FILE* ouf, int& out_num, int update);
// Calls f(entry, statistics) for the entries of every key other than 0 in
// the order a block lists them, until f returns false.
template <typename F>
void ForEachRecord(const SortTree& s, F&& f) {
  BlockCursor cursor(s);
  gene_dat e;
  while (cursor.next(e) && f(e, e.d)) {
  }
}

// Writes the block of size classes and the block of genotypes of the window
// that ends now and, for a window block (update not 0), starts the next
// window from the counts now.
void DoUpdate(SizeTree& p, int update, const BlockFiles& out);

}  // namespace summary
