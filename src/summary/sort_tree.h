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
  const tnode* t = nullptr;  // the size class
  pop_dat d;                 // the statistics of the class or of the genotype
  std::int32_t index = -1;   // label number, -1 for the class as a whole
};

// The entries of one block: per size class, in order of increasing size, a
// run of its entries sorted by decreasing highest count and then by label.
// A block lists them merged by decreasing highest count, and among equal
// counts by size, then label: the order the classic unbalanced tree keyed
// by highest count gave, walked right-node-left. Each entry is a reference
// into its class's genotypes, 4 bytes, because the whole-run block of a
// long run lists hundreds of thousands; entries of highest count 0 are
// never listed and not kept.
struct SortTree {
  struct Run {
    const tnode* t = nullptr;  // the size class
    std::size_t begin = 0;     // its entries in `entries`
    std::size_t end = 0;
  };
  // The entry of the class as a whole.
  static constexpr GenotypeCounts::Ref kClass = 0xFFFFFFFFu;
  std::vector<Run> runs;                        // by increasing size
  std::vector<GenotypeCounts::Ref> entries;     // genotypes of the run's class, or kClass
  int num = 0;                                  // entries of a highest count other than 0
};

// Walks a sort tree in the order a block lists it. Throws TreeError when
// there is no room for the walk.
class BlockCursor {
 public:
  explicit BlockCursor(const SortTree& s);
  // The next entry, false after the last.
  bool next(gene_dat& e);

 private:
  struct Head {
    std::int32_t max;   // highest count of the run's next entry
    std::uint32_t run;  // the run, whose order is its size's
  };
  // Whether a comes out after b: the highest count first, the smaller size
  // among equal ones.
  static bool later(const Head& a, const Head& b) {
    return a.max != b.max ? a.max < b.max : a.run > b.run;
  }

  const SortTree& s_;
  std::vector<Head> heap_;       // the runs not yet done, highest count first
  std::vector<std::size_t> at_;  // next entry of each run
};

// When a block's window was. The header gives the time of the window's
// first event (or the replay's start); the bounds are the window's own, by
// the replay's rules: from the threshold it opened at (the replay's start,
// a fragment header) to the threshold that closed it (a fragment header,
// the last event of the replay). The whole-run block spans the replay.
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
  // Whether blocks of size classes (index 0) or of genotypes (1) are wanted.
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

// index 0: every size class; 1: every genotype whose highest count is not 0.
void Tree2Tree(const SizeTree& t, SortTree& s, int index);
// Adds an entry of t (kClass for the class as a whole) to the last run, or
// to a new one when the last is another class's. Tree2Tree sorts the run.
void AddMaxTree(const tnode& t, GenotypeCounts::Ref e, SortTree& s);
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
  BlockCursor cursor(s);
  gene_dat e;
  while (cursor.next(e) && f(e, e.d)) {
  }
}
void FreeSTree(SortTree& s);

// Writes the block of size classes and the block of genotypes of the window
// that ends now and, for a window block (update not 0), starts the next
// window from the counts now.
void DoUpdate(SizeTree& p, int update, const BlockFiles& out);

}  // namespace summary
