// Run summary blocks from a size tree. The entries are gathered from the
// size tree in any order and sorted once by highest count, size and label,
// the order that walking the classic trees gave.
#include "summary/sort_tree.h"

#include <algorithm>
#include <new>

#include "rundata/run_summary.h"
#include "summary/progress.h"

namespace summary {

void Tree2Tree(const SizeTree& t, SortTree& s, int index, std::size_t wanted) {
  try {
    // Counted first, so that the array is allocated once and no larger.
    std::size_t n = 0;
    for (const tnode& node : t.nodes) {
      if (index == 0) {
        n += node.sd.max != 0 ? 1 : 0;
      } else {
        node.g.for_each([&](const GenotypeCounts::Entry& e) { n += e.d.max > 0 ? 1 : 0; });
      }
    }
    s.g.reserve(s.g.size() + n);
    // In any order: the sort below puts every entry in its place.
    for (const tnode& node : t.nodes) {
      if (index == 0) {
        AddMaxTree(node, -1, node.sd, s);
      } else {
        node.g.for_each([&](const GenotypeCounts::Entry& e) {
          if (e.d.max > 0) {
            AddMaxTree(node, e.label(), e.d, s);
          }
        });
      }
    }
  } catch (const std::bad_alloc&) {
    throw TreeError{"realloc failure, exiting"};
  }
  s.num = static_cast<int>(s.g.size());
  // Sizes are distinct between nodes and labels within one: a total order,
  // so that listing the first few gives what sorting all of them gives.
  auto before = [](const gene_dat& a, const gene_dat& b) {
    if (a.max != b.max) {
      return a.max > b.max;
    }
    if (a.t != b.t) {
      return a.t->size < b.t->size;
    }
    return a.index < b.index;
  };
  if (wanted < s.g.size()) {
    auto listed = s.g.begin() + static_cast<std::ptrdiff_t>(wanted);
    std::partial_sort(s.g.begin(), listed, s.g.end(), before);
    s.g.erase(listed, s.g.end());
  } else {
    std::sort(s.g.begin(), s.g.end(), before);
  }
}

void AddMaxTree(const tnode& t, std::int32_t index, const pop_dat& d, SortTree& s) {
  if (d.max != 0) {
    s.g.push_back({&t, &d, index, d.max});
  }
}

void CountTree(const SortTree& s, int& num) {
  num += s.num;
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
  std::vector<gene_dat>().swap(s.g);
  s.num = 0;
}

void DoUpdate(SizeTree& p, int update, const BlockFiles& out) {
  std::FILE* files[2] = {out.souf, out.gouf};
  for (int index = 0; index < 2; ++index) {
    if (out.sink != nullptr && !out.sink->wants(index)) {
      continue;
    }
    // A window block in the summary files lists only its first records.
    const bool capped = out.sink == nullptr && update != 0;
    SortTree s;
    Tree2Tree(p, s, index, capped ? static_cast<std::size_t>(rundata::kWindowRecords) : SIZE_MAX);
    if (out.sink != nullptr) {
      out.sink->block(index, s, update, out.sctime, out.stime);
    } else {
      OutUpdate(s, files[index], update, out.sctime, out.stime);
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
