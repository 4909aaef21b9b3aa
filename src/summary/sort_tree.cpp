// Run summary blocks from a size tree: each size class's entries sorted on
// their own, and the classes filed by their first entry in the tree's
// BlockOrder, which a block brings up to date for the classes changed since
// the last one alone; a block then merges the runs as it is written, so that
// a window block of 55 records reads no further than its 55th.
#include "summary/sort_tree.h"

#include <algorithm>
#include <new>

#include "rundata/run_summary.h"
#include "summary/progress.h"

namespace summary {

namespace {

// Whether a block lists an entry of these statistics: a class whose highest
// count is not 0, a genotype whose highest count is above 0.
bool listed(int index, const pop_dat& d) {
  return index == 0 ? d.max != 0 : d.max > 0;
}

// The highest count of an entry of t.
std::int32_t key(const tnode& t, GenotypeCounts::Ref e, int index) {
  return index == 0 ? t.sd.max : t.g.stats_at(e).max;
}

// A genotype of a class as its run is sorted: by decreasing highest count,
// then by label, whose letters first to last are label numbers in order,
// "---" first.
struct Ranked {
  std::int32_t max;
  std::uint32_t order;  // the key with its bytes turned round
  GenotypeCounts::Ref ref;
  bool operator<(const Ranked& o) const { return max != o.max ? max > o.max : order < o.order; }
};

// Sorts node i of t again into o: its run, where it is filed, its share of
// the totals.
void resort(const SizeTree& t,
            BlockOrder& o,
            std::int32_t i,
            int index,
            std::vector<Ranked>& ranked) {
  const tnode& node = t.nodes[static_cast<std::size_t>(i)];
  BlockOrder::Node& n = o.nodes[static_cast<std::size_t>(i)];
  if (n.filed) {
    o.filed.erase({n.max, node.size, i});
    o.num -= index == 0 ? 1 : static_cast<int>(n.run.size());
    o.ends -= n.ends;
  }
  n.filed = false;
  n.ends = 0;
  if (index == 0) {
    if (listed(0, node.sd)) {
      n.filed = true;
      n.max = node.sd.max;
      n.ends = node.sd.end;
      o.num += 1;
    }
  } else {
    ranked.clear();
    node.g.for_each_ref([&](GenotypeCounts::Ref r, const GenotypeCounts::Entry& e) {
      if (listed(1, e.d)) {
        ranked.push_back({e.d.max, __builtin_bswap32(e.key), r});
        n.ends += e.d.end;
      }
    });
    std::sort(ranked.begin(), ranked.end());
    n.run.resize(ranked.size());
    std::transform(ranked.begin(), ranked.end(), n.run.begin(),
                   [](const Ranked& e) { return e.ref; });
    if (n.run.capacity() > 2 * n.run.size() + 8) {
      n.run.shrink_to_fit();  // a class that lost most of its genotypes
    }
    if (!n.run.empty()) {
      n.filed = true;
      n.max = ranked.front().max;
      o.num += static_cast<int>(n.run.size());
    }
  }
  if (n.filed) {
    o.filed.insert({n.max, node.size, i});
    o.ends += n.ends;
  }
}

}  // namespace

SortTree Tree2Tree(SizeTree& t, int index) {
  BlockOrder& o = t.order[index];
  try {
    o.nodes.resize(t.nodes.size());
    std::vector<Ranked> ranked;  // one class's genotypes
    for (const std::int32_t i : t.changed) {
      resort(t, o, i, index, ranked);
    }
  } catch (const std::bad_alloc&) {
    throw TreeError{"realloc failure, exiting"};
  }
  return SortTree(t, index);
}

std::int32_t SortTree::end_of(std::int32_t size, std::int32_t label) const {
  const std::int32_t i = NodeOf(t_, size);
  if (i < 0) {
    return 0;
  }
  const tnode& node = t_.nodes[static_cast<std::size_t>(i)];
  if (index_ == 0) {
    return listed(0, node.sd) ? node.sd.end : 0;
  }
  const pop_dat* d = node.g.find(GenotypeCounts::key_of(label));
  return d != nullptr && listed(1, *d) ? d->end : 0;
}

BlockCursor::BlockCursor(const SortTree& s)
    : s_(s), order_(s.tree().order[s.index()]), filed_(order_.filed.begin()) {}

bool BlockCursor::next(gene_dat& e) {
  // A class's run joins the merge when its first entry comes before the
  // next of every run in it: the filed runs come in that order.
  while (filed_ != order_.filed.end() &&
         (heap_.empty() || later(heap_.front(), {filed_->max, filed_->size, 0, 0}))) {
    try {
      heap_.push_back({filed_->max, filed_->size, filed_->node, 0});
    } catch (const std::bad_alloc&) {
      throw TreeError{"realloc failure, exiting"};
    }
    std::push_heap(heap_.begin(), heap_.end(), later);
    ++filed_;
  }
  if (heap_.empty()) {
    return false;
  }
  // The top run gives the entry. Its next entry of the same highest count
  // comes next too (every other run of that count is of a larger size), so
  // the heap is only reordered when the count falls or the run ends.
  Head& top = heap_.front();
  const tnode& t = s_.tree().nodes[static_cast<std::size_t>(top.node)];
  const int index = s_.index();
  const std::vector<GenotypeCounts::Ref>& run =
      order_.nodes[static_cast<std::size_t>(top.node)].run;
  e.t = &t;
  if (index == 0) {
    e.d = t.sd;
    e.index = -1;
  } else {
    e.d = t.g.stats_at(run[top.at]);
    e.index = t.g.label_at(run[top.at]);
  }
  const std::size_t length = index == 0 ? 1 : run.size();
  if (++top.at == length) {
    std::pop_heap(heap_.begin(), heap_.end(), later);
    heap_.pop_back();
  } else if (const std::int32_t max = key(t, run[top.at], index); max != top.max) {
    std::pop_heap(heap_.begin(), heap_.end(), later);
    heap_.back().max = max;
    std::push_heap(heap_.begin(), heap_.end(), later);
  }
  return true;
}

void OutUpdate(const SortTree& s,
               std::FILE* ouf,
               int update,
               std::uint32_t sctime,
               std::uint32_t stime) {
  int num = s.num();
  if (update != 0 && num > rundata::kWindowRecords) {
    num = rundata::kWindowRecords;
  }
  rundata::write_block_header(ouf, num, sctime, stime, update);
  OutSearchTree(s, ouf, num, update);
}

void OutSearchTree(const SortTree& s, std::FILE* ouf, int& out_num, int update) {
  char lbl[4];
  ForEachRecord(s, [&](const gene_dat& e, const pop_dat& d) {
    if (update != 0 && out_num <= 0) {
      return false;
    }
    Int2Lbl(e.index < 0 ? 0 : e.index, lbl);
    rundata::write_record(ouf, e.t->size, lbl, d.min, d.max, d.end, d.beg);
    if (update != 0) {
      --out_num;
    }
    return true;
  });
}

void DoUpdate(SizeTree& p, int update, const BlockFiles& out) {
  std::FILE* files[2] = {out.souf, out.gouf};
  for (int index = 0; index < 2; ++index) {
    if (out.sink != nullptr && !out.sink->wants(index)) {
      continue;
    }
    const SortTree s = Tree2Tree(p, index);
    if (out.sink != nullptr) {
      out.sink->block(index, s, update, out.when);
    } else {
      OutUpdate(s, files[index], update, out.when.sctime, out.when.stime);
    }
    if (out.progress != nullptr) {
      out.progress->show_memory();
    }
  }
  SettleTree(p, update != 0);
  if (update != 0) {
    PruneTree(p);
  }
}

}  // namespace summary
