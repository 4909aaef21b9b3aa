// Writing one block of the run summaries: the size classes (or genotypes) of
// a size tree sorted by their highest count in the window, written by
// decreasing count, and among equal counts in the order they were added
// (increasing size, then increasing label). Start at DoUpdate.
#pragma once

#include <cstdint>
#include <cstdio>
#include <functional>
#include <map>
#include <vector>

#include "summary/size_tree.h"

namespace summary {

// One entry of the sort tree: a size class (index -1) or one of its genotypes.
struct gene_dat {
  const tnode* t = nullptr;    // the size class
  std::int32_t index = -1;     // label number, -1 for the class as a whole
  const pop_dat* d = nullptr;  // the statistics of the class or of the genotype
};

// All entries sharing one highest count, in the order they were added.
struct snode {
  std::int32_t max = 0;     // the key
  std::vector<gene_dat> g;  // the entries
};

// Keyed by highest count. A balanced map walked backwards gives the same
// order as the classic unbalanced tree walked right-node-left.
using SortTree = std::map<std::int32_t, snode>;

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

// index 0: every size class; 1: every genotype whose highest count is not 0.
void Tree2Tree(const SizeTree& t, SortTree& s, int index);
void AddMaxTree(const tnode& t, std::int32_t index, const pop_dat& d, SortTree& s);
// Adds the entries of every key other than 0.
void CountTree(const SortTree& s, int& num);
// One block: header, column line, records; at most 55 when update is not 0.
void OutUpdate(const SortTree& s,
               std::FILE* ouf,
               int update,
               std::uint32_t sctime,
               std::uint32_t stime);
// The records, by decreasing key; with update not 0, stops when out_num
// lines have been written.
void OutSearchTree(const SortTree& s, std::FILE* ouf, int& out_num, int update);
// Calls f(entry, statistics) for the entries of every key other than 0 in
// the order a block lists them, until f returns false.
template <typename F>
void ForEachRecord(const SortTree& s, F&& f) {
  for (auto it = s.rbegin(); it != s.rend(); ++it) {
    if (it->first == 0) {
      continue;
    }
    for (const gene_dat& e : it->second.g) {
      if (!f(e, *e.d)) {
        return;
      }
    }
  }
}
void FreeSTree(SortTree& s);

// Writes the block of size classes and the block of genotypes of the window
// that ends now and, for a window block (update not 0), starts the next
// window from the counts now.
void DoUpdate(SizeTree& p, int update, const BlockFiles& out);

}  // namespace summary
