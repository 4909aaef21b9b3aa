// Size tree operations. Nodes live in one vector and link by index; the
// direct index by_size replaces the walk down the unbalanced tree for every
// event, and the ordered index by_order the walk that links a new node where
// the classic tree would have put it (its order is visible in fragment
// headers), which took as many steps as there were sizes in a header of
// sizes in increasing order. Whatever changes a node's statistics marks it
// changed first (mark_counted).
#include "summary/size_tree.h"

#include <algorithm>
#include <array>
#include <climits>
#include <cstdlib>
#include <iterator>
#include <limits>
#include <new>

#include "summary/messages.h"
#include "summary/progress.h"

namespace summary {
namespace {

constexpr std::int32_t kNone = -1;
constexpr std::size_t kSizes = 0x10000;

void report(SizeTree& p) {
  ++p.allocations;
  if (p.progress != nullptr) {
    p.progress->show_memory();
  }
}

// The node of a 16-bit size through the direct index, which covers the
// sizes up to the largest seen: a few hundred entries that stay in cache.
std::int32_t indexed(const SizeTree& p, std::uint32_t size) {
  return size < p.by_size.size() ? p.by_size[size] : kNone;
}

std::int32_t find(const SizeTree& p, std::int32_t size) {
  if (size >= 0 && static_cast<std::size_t>(size) < kSizes) {
    return indexed(p, static_cast<std::uint32_t>(size));
  }
  auto it = p.by_order.find(size);
  return it == p.by_order.end() ? kNone : it->second;
}

// Node n is now kCounted: events find it through counting. Throws
// std::bad_alloc.
void point_counting(SizeTree& p, tnode& n) {
  if (n.size < 0 || static_cast<std::size_t>(n.size) >= kSizes) {
    return;  // a size of a fragment header that no event has
  }
  if (!p.counting) {
    p.counting.reset(static_cast<tnode**>(std::calloc(kSizes, sizeof(tnode*))));
    if (!p.counting) {
      throw std::bad_alloc();
    }
  }
  p.counting[static_cast<std::size_t>(n.size)] = &n;
}

// Node n leaves kCounted.
void unpoint_counting(SizeTree& p, const tnode& n) {
  if (p.counting && n.size >= 0 && static_cast<std::size_t>(n.size) < kSizes) {
    p.counting[static_cast<std::size_t>(n.size)] = nullptr;
  }
}

// Node i is about to be counted: it joins the changed nodes unless it is
// among them.
void mark_counted(SizeTree& p, std::int32_t i) {
  tnode& n = p.nodes[static_cast<std::size_t>(i)];
  if (n.change == NodeChange::kCounted) {
    return;
  }
  try {
    if (n.change == NodeChange::kSorted) {
      p.changed.push_back(i);
    }
    point_counting(p, n);
  } catch (const std::bad_alloc&) {
    throw TreeError{"realloc failure, exiting"};
  }
  n.change = NodeChange::kCounted;
}

// The node of a size, to be counted.
tnode& counted(SizeTree& p, std::int32_t i) {
  mark_counted(p, i);
  return p.nodes[static_cast<std::size_t>(i)];
}

// A new node for size, linked where the walk down the tree would end: below
// its neighbour in order of size that has no child on its side. Of the next
// smaller and the next larger size one is always below the other, and the
// lower one has that side free.
std::int32_t attach(SizeTree& p, std::int32_t size) {
  try {
    auto idx = static_cast<std::int32_t>(p.nodes.size());
    const tnode* was = p.nodes.data();
    p.nodes.emplace_back();
    p.nodes.back().size = size;
    p.nodes.back().change = NodeChange::kCounted;
    p.changed.push_back(idx);
    if (p.nodes.data() != was) {
      // The nodes moved: those being counted are all in changed.
      for (const std::int32_t i : p.changed) {
        tnode& n = p.nodes[static_cast<std::size_t>(i)];
        if (n.change == NodeChange::kCounted) {
          point_counting(p, n);
        }
      }
    } else {
      point_counting(p, p.nodes.back());
    }
    if (p.compact_gone) {
      p.nodes.back().g.keep_gone_compact();
    }
    auto at_order = p.by_order.emplace(size, idx).first;
    if (idx > 0) {
      std::int32_t* link = nullptr;
      if (at_order != p.by_order.begin()) {
        link = &p.nodes[static_cast<std::size_t>(std::prev(at_order)->second)].r;
      }
      if (link == nullptr || *link != kNone) {
        link = &p.nodes[static_cast<std::size_t>(std::next(at_order)->second)].l;
      }
      *link = idx;
    }
    if (size >= 0 && static_cast<std::size_t>(size) < kSizes) {
      auto at = static_cast<std::size_t>(size);
      if (at >= p.by_size.size()) {
        p.by_size.resize(at + 1, kNone);
      }
      p.by_size[at] = idx;
    }
    return idx;
  } catch (const std::bad_alloc&) {
    throw TreeError{"calloc failure, exiting"};
  }
}

// The entry of a genotype, made when it is new; the allocation it may
// take is reported like a node's.
pop_dat& genotype(SizeTree& p, tnode& n, GenotypeCounts::Key key, const char* failure) {
  try {
    bool grew = false;
    pop_dat& d = n.g.add(key, grew);
    if (grew) {
      report(p);
    }
    return d;
  } catch (const std::bad_alloc&) {
    throw TreeError{failure};
  }
}

// One birth (+1) or death (-1). Counts always keep min <= end <= max (min
// starts at 0 and only falls, max only rises), so a count past an extreme
// gives what "raise max on a birth, lower min on a death" gives, with no
// branch on the kind of event, which would be mispredicted every other
// event. A new extreme is rare (under 1 count in 100 on the demo run, 2 in
// 100 with windows a hundred times shorter), so its branches are well
// predicted and most events store the count alone. The caller has made sure
// that the count stays within 32 bits (count_checked, or the tree's bound).
void count(pop_dat& d, std::int32_t step) {
  d.end += step;
  if (d.end > d.max) [[unlikely]] {
    d.max = d.end;
  }
  if (d.end < d.min) [[unlikely]] {
    d.min = d.end;
  }
}

// count, for one event whose room the bound does not promise: a count that
// would leave the 32 bits is a fatal error, named by its direction.
void count_checked(pop_dat& d, std::int32_t step) {
  std::int32_t end = 0;
  if (__builtin_add_overflow(d.end, step, &end)) {
    throw TreeError{step > 0 ? kCountPastMax : kCountPastMin};
  }
  count(d, step);
}

// The furthest any count now is from 0.
std::int64_t widest_count(const SizeTree& p) {
  std::int64_t widest = 0;
  for (const tnode& n : p.nodes) {
    widest = std::max(widest, std::abs(std::int64_t{n.sd.end}));
    n.g.for_each([&](const GenotypeCounts::Entry& e) {
      widest = std::max(widest, std::abs(std::int64_t{e.d.end}));
    });
  }
  return widest;
}

// Whether n more events keep every count within 32 bits: each moves a count
// by one, so a bound that has room for n needs no check per event. The bound
// is made exact again before the answer is no.
bool room_for(SizeTree& p, std::size_t n) {
  constexpr std::int64_t kMost = INT32_MAX;
  if (p.count_bound + static_cast<std::int64_t>(n) > kMost) {
    p.count_bound = widest_count(p);
  }
  return p.count_bound + static_cast<std::int64_t>(n) <= kMost;
}

// The label number an event or population line counts under, -1 for none.
int label_index(const char* lbl, int genotypes) {
  return genotypes == 1 ? Lbl2Int(lbl) : -1;
}

// The step of each kind of event: +1 for a birth, -1 for anything else.
// Read from a table, so that the compiler does not give births and deaths
// paths of their own, and a branch mispredicted on every other event.
constexpr auto kStep = [] {
  std::array<std::int32_t, 256> step{};
  step.fill(-1);
  step['b'] = 1;
  return step;
}();

// The common events of a run from k on, those whose node and genotype
// entry exist, with the tree's arrays held in locals: where it stopped.
// The label's letters are looked up as they are; a label that is not three
// letters is never a key and goes to AddTree with the other new genotypes.
template <bool kLabels>
std::size_t add_known(SizeTree& p, std::span<const rundata::last_out> run, std::size_t k) {
  static_assert(kSizes > std::numeric_limits<decltype(rundata::last_out::size)>::max());
  tnode* const* counting = p.counting.get();
  if (counting == nullptr) {
    return k;
  }
  const rundata::last_out* lo = run.data() + k;
  for (const rundata::last_out* const end = run.data() + run.size(); lo != end; ++lo) {
    tnode* at = counting[lo->size];
    if (at == nullptr) {
      break;
    }
    tnode& node = *at;
    const std::int32_t step = kStep[static_cast<unsigned char>(lo->bd)];
    if constexpr (kLabels) {
      pop_dat* d = node.g.find(GenotypeCounts::key_of(lo->label));
      if (d == nullptr) {
        break;
      }
      count(*d, step);
    }
    count(node.sd, step);
  }
  return static_cast<std::size_t>(lo - run.data());
}

}  // namespace

bool AddTree(SizeTree& p, const rundata::last_out& lo, int genotypes) {
  int lbl = label_index(lo.label, genotypes);
  std::int32_t i = indexed(p, lo.size);
  if (i == kNone) {
    if (lo.bd == 'd') {
      return false;
    }
    i = attach(p, lo.size);
    tnode& n = p.nodes[static_cast<std::size_t>(i)];
    n.sd = {1, 0, 0, 1};
    report(p);
    if (lbl >= 0) {
      genotype(p, n, GenotypeCounts::key_of(lbl), "calloc failure, exiting") = {1, 0, 0, 1};
    }
    return true;
  }
  tnode& n = counted(p, i);
  const std::int32_t step = lo.bd == 'b' ? 1 : -1;
  pop_dat* d =
      lbl >= 0 ? &genotype(p, n, GenotypeCounts::key_of(lbl), "realloc failure, exiting") : nullptr;
  count_checked(n.sd, step);
  if (d != nullptr) {
    count_checked(*d, step);
  }
  ++p.count_bound;
  return true;
}

std::size_t AddTreeRun(SizeTree& p, std::span<const rundata::last_out> run, int genotypes) {
  const std::size_t n = run.size();
  if (!room_for(p, n)) {
    for (std::size_t k = 0; k < n; ++k) {
      if (!AddTree(p, run[k], genotypes)) {
        return k;
      }
    }
    return n;
  }
  // The bound now covers the run, the events that AddTree takes included.
  p.count_bound += static_cast<std::int64_t>(n);
  std::size_t k = 0;
  while (k < n) {
    k = genotypes == 1 ? add_known<true>(p, run, k) : add_known<false>(p, run, k);
    if (k < n) {
      if (!AddTree(p, run[k], genotypes)) {
        return k;
      }
      ++k;
    }
  }
  return n;
}

bool AddFragTree(SizeTree& p, long size, const char* lbl_text, long end, int genotypes) {
  auto sz = static_cast<std::int32_t>(size);
  auto count = static_cast<std::int32_t>(end);
  int lbl = label_index(lbl_text, genotypes);
  std::int32_t i = find(p, sz);
  if (i == kNone) {
    i = attach(p, sz);
    tnode& n = p.nodes[static_cast<std::size_t>(i)];
    n.sd = {count, 0, count, count};
    report(p);
    if (lbl >= 0) {
      genotype(p, n, GenotypeCounts::key_of(lbl), "calloc failure, exiting") = {count, 0, count,
                                                                                count};
    }
    p.count_bound = std::max(p.count_bound, std::int64_t{count});
    return true;
  }
  tnode& n = counted(p, i);
  // The class adds the count to what it holds (after ZeroTree, max and beg
  // still hold the earlier header's), while a genotype takes it as it is.
  pop_dat sum = n.sd;
  bool past = __builtin_add_overflow(sum.max, count, &sum.max);
  past |= __builtin_add_overflow(sum.end, count, &sum.end);
  past |= __builtin_add_overflow(sum.beg, count, &sum.beg);
  if (past) {
    return false;
  }
  if (lbl >= 0) {
    pop_dat& d = genotype(p, n, GenotypeCounts::key_of(lbl), "realloc failure, exiting");
    d.end = d.beg = d.max = count;
  }
  n.sd = sum;
  p.count_bound = std::max(p.count_bound, std::int64_t{sum.end});
  return true;
}

bool AddWindowTree(SizeTree& whole, const SizeTree& window) {
  // Both trees have counted every event since the window started, from the
  // same counts: the window's highest and lowest are the run's over that
  // stretch (its lowest from 0, as the run's is), and what the window does
  // not hold is 0 in both.
  auto take = [](pop_dat& run, const pop_dat& w) {
    run.max = std::max(run.max, w.max);
    run.min = std::min(run.min, w.min);
    run.end = w.end;
  };
  // A node of the window that has not changed since the last block was
  // taken then as it is now. The changed ones are taken in the window's
  // order, so that new sizes hang in the whole-run tree as they always did.
  std::vector<std::int32_t> changed = window.changed;
  std::sort(changed.begin(), changed.end());
  bool carried = true;
  for (const std::int32_t at : changed) {
    const tnode& w = window.nodes[static_cast<std::size_t>(at)];
    std::int32_t i = find(whole, w.size);
    const bool fresh = i == kNone;
    if (fresh) {
      i = attach(whole, w.size);
      report(whole);
    }
    tnode& n = counted(whole, i);
    const char* failure = fresh ? "calloc failure, exiting" : "realloc failure, exiting";
    take(n.sd, w.sd);
    w.g.for_each([&](const GenotypeCounts::Entry& e) {
      take(genotype(whole, n, e.key, failure), e.d);
      carried &= w.sd.end > 0 ? e.d.end >= 0 : e.d.end == 0;
    });
    carried &= w.sd.end >= 0;
  }
  whole.count_bound = std::max(whole.count_bound, window.count_bound);
  return carried;
}

void ZeroTree(SizeTree& p) {
  for (std::size_t i = 0; i < p.nodes.size(); ++i) {
    tnode& n = counted(p, static_cast<std::int32_t>(i));
    n.sd.end = 0;
    n.g.update_each([](GenotypeCounts::Entry& e) { e.d.end = 0; });
  }
  p.count_bound = 0;
}

void PruneTree(SizeTree& p) {
  for (const std::int32_t i : p.changed) {
    tnode& n = p.nodes[static_cast<std::size_t>(i)];
    if (n.change != NodeChange::kCounted) {
      continue;
    }
    n.change = NodeChange::kRestarted;
    unpoint_counting(p, n);
    if (n.sd.end > 0) {
      n.sd.beg = n.sd.max = n.sd.end;
    } else {
      n.sd = {};
      n.g.clear();
    }
    n.sd.min = 0;
    n.g.update_each([](GenotypeCounts::Entry& e) {
      if (e.d.end > 0) {
        e.d.beg = e.d.max = e.d.end;
      } else {
        e.d = {};
      }
      e.d.min = 0;
    });
    // A genotype gone from the window is gone from memory until it comes back.
    n.g.drop_gone();
    try {
      n.g.drop_empty();
    } catch (const std::bad_alloc&) {
      throw TreeError{"realloc failure, exiting"};
    }
  }
}

void SettleTree(SizeTree& p, bool window) {
  std::size_t kept = 0;
  for (const std::int32_t i : p.changed) {
    tnode& n = p.nodes[static_cast<std::size_t>(i)];
    if (window && n.change == NodeChange::kCounted) {
      p.changed[kept++] = i;
    } else {
      n.change = NodeChange::kSorted;
      unpoint_counting(p, n);
    }
  }
  p.changed.resize(kept);
}

std::int32_t NodeOf(const SizeTree& p, std::int32_t size) {
  return find(p, size);
}

void FreeTTree(SizeTree& p) {
  std::vector<tnode>().swap(p.nodes);
  std::vector<std::int32_t>().swap(p.by_size);
  p.counting.reset();
  p.by_order.clear();
  p.count_bound = 0;
  std::vector<std::int32_t>().swap(p.changed);
  for (BlockOrder& o : p.order) {
    o = {};
  }
}

void CountTTree(const SizeTree& t, int& num, int genotypes) {
  for (const tnode& n : t.nodes) {
    if (genotypes == 1) {
      n.g.for_each([&](const GenotypeCounts::Entry& e) { num += e.d.end > 0 ? 1 : 0; });
    } else if (n.sd.end > 0) {
      ++num;
    }
  }
}

void OutFragTree(const SizeTree& t, std::FILE* ouf, int genotypes) {
  if (t.nodes.empty()) {
    return;
  }
  // Node, then its larger sizes, then its smaller ones: the right child is
  // pushed last so that its whole subtree comes out first.
  std::vector<std::int32_t> stack{0};
  char lbl[4];
  while (!stack.empty()) {
    const tnode& n = t.nodes[static_cast<std::size_t>(stack.back())];
    stack.pop_back();
    if (genotypes == 1) {
      for (const GenotypeCounts::Entry* e : n.g.in_order()) {
        if (e->d.end > 0) {
          Int2Lbl(e->label(), lbl);
          std::fprintf(ouf, "%04ld%s %ld\n", static_cast<long>(n.size), lbl,
                       static_cast<long>(e->d.end));
        }
      }
    } else if (n.sd.end > 0) {
      std::fprintf(ouf, "%04ld--- %ld\n", static_cast<long>(n.size), static_cast<long>(n.sd.end));
    }
    if (n.l != kNone) {
      stack.push_back(n.l);
    }
    if (n.r != kNone) {
      stack.push_back(n.r);
    }
  }
}

}  // namespace summary
