// The size tree of a replay: one node per genome size with the population
// statistics of the current window, and per node one entry per genotype
// seen. Nodes keep the links of a search tree in the order sizes first
// appeared, because the fragment header is written in that tree's order,
// while a direct index by size finds a node in one step and an ordered
// index finds where a new size hangs in the tree. The tree lists the nodes
// whose statistics changed since its last block, so that a block and a new
// window cost what the window changed, not every class alive. Start at
// AddTree.
#pragma once

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <memory>
#include <span>
#include <vector>

#include "rundata/break_reader.h"
#include "summary/block_order.h"
#include "summary/genotype_counts.h"

namespace summary {

class Progress;

// How a node's statistics stand to the last block of its tree.
enum class NodeChange : std::uint8_t {
  kSorted,     // as the last block sorted them, and as a new window leaves them
  kCounted,    // counted since: sorted again at the next block, restarted by a new window
  kRestarted,  // restarted by the new window since: sorted again at the next block
};

struct tnode {
  std::int32_t size = 0;                    // genome size, the key
  pop_dat sd;                               // the size class as a whole
  GenotypeCounts g;                         // by label number; empty in a run without labels
  std::int32_t l = -1;                      // node of the smaller sizes below, -1 for none
  std::int32_t r = -1;                      // node of the larger sizes below, -1 for none
  NodeChange change = NodeChange::kSorted;  // not kSorted: listed in SizeTree::changed
};

// Frees SizeTree::counting, which calloc made.
struct FreeNodeIndex {
  void operator()(tnode** index) const { std::free(index); }
};

struct SizeTree {
  std::vector<tnode> nodes;           // nodes[0] is the root when there is one
  std::vector<std::int32_t> by_size;  // node of each 16-bit size up to the largest seen, or -1
  // The node of each 16-bit size while it is kCounted, else null: an event
  // of a node counted already finds it in one step, with no look at its
  // change; the first event of a node since its last block finds null and
  // goes the slow way, which marks it. Every size has its place, so that an
  // event's size needs no bound check; zeroed by calloc when the first node
  // is counted, so that the pages of sizes never counted are not touched.
  std::unique_ptr<tnode*[], FreeNodeIndex> counting;
  std::map<std::int32_t, std::int32_t> by_order;  // node of every size, by size
  Progress* progress = nullptr;                   // told after every allocation; may be null
  std::uint32_t allocations = 0;                  // allocations so far, for reports made later
  // No count's end is further from 0 than this: while a run of events
  // keeps it within 32 bits, none of them needs a check of its own.
  std::int64_t count_bound = 0;
  // Genotypes gone keep only their highest count, in a compact store (the
  // whole-run tree, which holds every genotype the run meets).
  bool compact_gone = false;
  // The nodes whose change is not kSorted, each once: only these are sorted
  // again by a block, restarted by a new window and taken by the whole-run
  // tree at a block, since a node that nothing counted stays as it was.
  std::vector<std::int32_t> changed;
  BlockOrder order[2];  // how the blocks of size classes (0) and genotypes (1) list the nodes
};

// A fatal error of the tree, which ends the program: the message is what the
// user is shown. A failed allocation ("calloc failure, exiting" or "realloc
// failure, exiting"), or an event that takes a count out of the 32 bits
// that the summary files and their readers hold.
struct TreeError {
  const char* message;
};

// One event. False for a death of a size that has no node: the run's data
// contradicts itself and the caller ends with "new node is a death, exiting".
bool AddTree(SizeTree& p, const rundata::last_out& lo, int genotypes);
// A run of events, as AddTree one after the other but quicker: the number
// of events added, less than the run's length when AddTree refused one.
std::size_t AddTreeRun(SizeTree& p, std::span<const rundata::last_out> run, int genotypes);
// One population line of a fragment header. False, and the tree unchanged,
// when the count would take its size's statistics past INT32_MAX: the caller
// refuses the line.
bool AddFragTree(SizeTree& p, long size, const char* lbl, long end, int genotypes);
// The whole-run tree brought to the end of the window, which has held the
// whole run's counts since it started: the window's counts become the whole
// run's, and its highest and lowest counts those of the whole run where they
// go past them. The window's blocks cost a pass over a few hundred entries,
// where every event would cost one more update of a tree. True when the
// window that PruneTree starts next holds the whole run's counts too; false
// when PruneTree will drop a count other than 0 (one below 0, or genotypes
// still counted in a class gone to 0): the whole-run tree must then take the
// events itself until a fragment header starts both trees together again.
bool AddWindowTree(SizeTree& whole, const SizeTree& window);
// Every count now becomes 0; highest, lowest and start counts stay.
void ZeroTree(SizeTree& p);
// Starts a new window from the counts now: restarts the nodes counted since
// the last block (any other node is as a restart leaves it).
void PruneTree(SizeTree& p);
// After a block has sorted every changed node: those whose statistics stay
// as they are until they are counted again leave the list. After a window
// block (window true), which PruneTree follows, the nodes counted in the
// window stay, since the restart changes them.
void SettleTree(SizeTree& p, bool window);
// The node of a size, -1 for none.
std::int32_t NodeOf(const SizeTree& p, std::int32_t size);
void FreeTTree(SizeTree& p);

// The population lines of a fragment header: adds their number to num, and
// writes them in the tree's order (node, larger sizes, smaller sizes).
void CountTTree(const SizeTree& t, int& num, int genotypes);
void OutFragTree(const SizeTree& t, std::FILE* ouf, int genotypes);

}  // namespace summary
