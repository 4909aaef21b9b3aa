// Writing one block of the run summaries: the size classes (or genotypes) of
// a size tree sorted by their highest count in the window, written by
// decreasing count, and among equal counts in the order they were added
// (increasing size, then increasing label). Start at DoUpdate.
#pragma once

#include <cstdint>
#include <cstdio>
#include <functional>
#include <vector>

#include "summary/size_tree.h"

namespace summary {

// One entry of the sort tree: a size class (index -1) or one of its genotypes.
struct gene_dat {
  const tnode* t = nullptr;    // the size class
  const pop_dat* d = nullptr;  // the statistics of the class or of the genotype
  std::int32_t index = -1;     // label number, -1 for the class as a whole
  std::int32_t max = 0;        // the key: d->max, kept here for the sort
};

// The entries of one block in the order it lists them: by decreasing highest
// count, and among equal counts in the order they were added (increasing
// size, then increasing label), which is the order the classic unbalanced
// tree keyed by highest count gave walked right-node-left. One flat array
// sorted once: no node or array per count. Entries of highest count 0 are
// never listed and not kept.
struct SortTree {
  std::vector<gene_dat> g;  // the entries listed, in block order
  int num = 0;              // every entry of a highest count other than 0, listed or not
};

// What takes the blocks of a replay instead of the summary files: a table
// of counts, a plot. It is given each block's sort tree, whole.
class BlockSink {
 public:
  virtual ~BlockSink() = default;
  // Whether blocks of size classes (index 0) or of genotypes (1) are wanted.
  virtual bool wants(int index) const = 0;
  // One block; update is 0 for the whole-run block. Called for one block at
  // a time, in the replay's order, but not always on the caller's thread.
  virtual void block(int index,
                     const SortTree& s,
                     int update,
                     std::uint32_t sctime,
                     std::uint32_t stime) = 0;
};

// Where the blocks of one replay go.
struct BlockFiles {
  std::FILE* souf = nullptr;     // "run_info": size classes
  std::FILE* gouf = nullptr;     // "run_info.g": genotypes
  BlockSink* sink = nullptr;     // takes the blocks instead of the files when set
  std::uint32_t sctime = 0;      // start of the block's window, millions
  std::uint32_t stime = 0;       // and instructions within the million
  Progress* progress = nullptr;  // told after every block; may be null
};

// index 0: every size class; 1: every genotype whose highest count is not
// 0. Only the first `wanted` entries of the block are listed.
void Tree2Tree(const SizeTree& t, SortTree& s, int index, std::size_t wanted = SIZE_MAX);
void AddMaxTree(const tnode& t, std::int32_t index, const pop_dat& d, SortTree& s);
// Adds the entries of every key other than 0.
void CountTree(const SortTree& s, int& num);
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
  for (const gene_dat& e : s.g) {
    if (!f(e, *e.d)) {
      return;
    }
  }
}
void FreeSTree(SortTree& s);

// Writes the block of size classes and the block of genotypes of the window
// that ends now and, for a window block (update not 0), starts the next
// window from the counts now.
void DoUpdate(SizeTree& p, int update, const BlockFiles& out);

}  // namespace summary
