// Run summary blocks from a size tree. The size tree is walked in order of
// increasing size, so entries of equal highest count stand in that order.
#include "summary/sort_tree.h"

#include <new>

#include "rundata/run_summary.h"
#include "summary/progress.h"

namespace summary {

void Tree2Tree(const SizeTree& t, SortTree& s, int index) {
  if (t.nodes.empty()) {
    return;
  }
  // In-order walk (smaller sizes, node, larger sizes) without recursion: a
  // tree of sizes that appeared in increasing order is one long chain.
  std::vector<std::int32_t> stack;
  std::int32_t cur = 0;
  while (cur != -1 || !stack.empty()) {
    while (cur != -1) {
      stack.push_back(cur);
      cur = t.nodes[static_cast<std::size_t>(cur)].l;
    }
    const tnode& n = t.nodes[static_cast<std::size_t>(stack.back())];
    stack.pop_back();
    if (index == 0) {
      AddMaxTree(n, -1, n.sd, s);
    } else {
      for (const GenotypeCounts::Entry* e : n.g.in_order()) {
        if (e->d.max > 0) {
          AddMaxTree(n, e->label(), e->d, s);
        }
      }
    }
    cur = n.r;
  }
}

void AddMaxTree(const tnode& t, std::int32_t index, const pop_dat& d, SortTree& s) {
  std::int32_t key = d.max;
  try {
    snode& node = s[key];
    node.max = key;
    node.g.push_back({&t, index, &d});
  } catch (const std::bad_alloc&) {
    throw TreeError{"realloc failure, exiting"};
  }
}

void CountTree(const SortTree& s, int& num) {
  for (const auto& [key, node] : s) {
    if (key != 0) {
      num += static_cast<int>(node.g.size());
    }
  }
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
  s.clear();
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
