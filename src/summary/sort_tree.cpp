// Run summary blocks from a size tree: each size class's entries sorted on
// their own, then merged by highest count as a block is written, so that a
// block holds one pointer per entry and a window block of 55 records reads
// no further than its 55th.
#include "summary/sort_tree.h"

#include <algorithm>
#include <new>

#include "rundata/run_summary.h"
#include "summary/progress.h"

namespace summary {

namespace {

// The highest count of an entry of t.
std::int32_t key(const tnode& t, GenotypeCounts::Ref e) {
  return e == SortTree::kClass ? t.sd.max : t.g.stats_at(e).max;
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

}  // namespace

void Tree2Tree(const SizeTree& t, SortTree& s, int index) {
  try {
    // Counted first, so that the array is allocated once and no larger.
    std::size_t n = 0;
    for (const tnode& node : t.nodes) {
      if (index == 0) {
        n += node.sd.max != 0 ? 1 : 0;
      } else {
        n += node.g.listed();
      }
    }
    s.entries.reserve(s.entries.size() + n);
    std::vector<Ranked> ranked;  // one class's genotypes
    for (const auto& [size, at] : t.by_order) {
      const tnode& node = t.nodes[static_cast<std::size_t>(at)];
      if (index == 0) {
        if (node.sd.max != 0) {
          AddMaxTree(node, SortTree::kClass, s);
        }
        continue;
      }
      ranked.clear();
      node.g.for_each_ref([&](GenotypeCounts::Ref r, const GenotypeCounts::Entry& e) {
        if (e.d.max > 0) {
          ranked.push_back({e.d.max, __builtin_bswap32(e.key), r});
        }
      });
      std::sort(ranked.begin(), ranked.end());
      for (const Ranked& e : ranked) {
        AddMaxTree(node, e.ref, s);
      }
    }
  } catch (const std::bad_alloc&) {
    throw TreeError{"realloc failure, exiting"};
  }
  s.num = static_cast<int>(s.entries.size());
}

void AddMaxTree(const tnode& t, GenotypeCounts::Ref e, SortTree& s) {
  if (s.runs.empty() || s.runs.back().t != &t) {
    s.runs.push_back({&t, s.entries.size(), s.entries.size()});
  }
  s.entries.push_back(e);
  s.runs.back().end = s.entries.size();
}

void CountTree(const SortTree& s, int& num) {
  num += s.num;
}

BlockCursor::BlockCursor(const SortTree& s) : s_(s) {
  try {
    heap_.reserve(s.runs.size());
    at_.reserve(s.runs.size());
    for (const SortTree::Run& run : s.runs) {
      at_.push_back(run.begin);
      const auto r = static_cast<std::uint32_t>(heap_.size());
      heap_.push_back({key(*run.t, s.entries[run.begin]), r});
    }
  } catch (const std::bad_alloc&) {
    throw TreeError{"realloc failure, exiting"};
  }
  std::make_heap(heap_.begin(), heap_.end(), later);
}

bool BlockCursor::next(gene_dat& e) {
  if (heap_.empty()) {
    return false;
  }
  // The top run gives the entry. Its next entry of the same highest count
  // comes next too (every other run of that count is of a larger size), so
  // the heap is only reordered when the count falls or the run ends.
  Head& top = heap_.front();
  const std::uint32_t r = top.run;
  const SortTree::Run& run = s_.runs[r];
  const GenotypeCounts::Ref entry = s_.entries[at_[r]];
  e.t = run.t;
  if (entry == SortTree::kClass) {
    e.d = run.t->sd;
    e.index = -1;
  } else {
    e.d = run.t->g.stats_at(entry);
    e.index = run.t->g.label_at(entry);
  }
  if (++at_[r] == run.end) {
    std::pop_heap(heap_.begin(), heap_.end(), later);
    heap_.pop_back();
  } else if (const std::int32_t max = key(*run.t, s_.entries[at_[r]]); max != top.max) {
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
  int num = 0;
  CountTree(s, num);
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

void FreeSTree(SortTree& s) {
  std::vector<SortTree::Run>().swap(s.runs);
  std::vector<GenotypeCounts::Ref>().swap(s.entries);
  s.num = 0;
}

void DoUpdate(SizeTree& p, int update, const BlockFiles& out) {
  std::FILE* files[2] = {out.souf, out.gouf};
  for (int index = 0; index < 2; ++index) {
    if (out.sink != nullptr && !out.sink->wants(index)) {
      continue;
    }
    SortTree s;
    Tree2Tree(p, s, index);
    if (out.sink != nullptr) {
      out.sink->block(index, s, update, out.when);
    } else {
      OutUpdate(s, files[index], update, out.when.sctime, out.when.stime);
    }
    FreeSTree(s);
    if (out.progress != nullptr) {
      out.progress->show_memory();
    }
  }
  if (update != 0) {
    PruneTree(p);
  }
}

}  // namespace summary
