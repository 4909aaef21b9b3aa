// The phylogeny builder over any parent links: the input is lines of
// "GENOTYPE PARENT ORIGIN" ("-" for no parent), so names repeat, links form
// cycles and children predate parents. Whatever they are, the tree must
// come out whole: every walk up ends at a root, the children lists and the
// descendants-first order agree with the parents, branches are never
// negative, the Newick of each root is one tree, and the pairwise mean of
// the metrics equals the sum over every pair of patristic distances.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <sstream>
#include <string>
#include <vector>

#include "history/newick.h"
#include "history/phylogeny.h"
#include "history/tree_metrics.h"

namespace {

void check(bool ok) {
  if (!ok) {
    __builtin_trap();
  }
}

std::vector<history::NodeInput> parse(std::string_view text) {
  std::vector<history::NodeInput> in;
  std::istringstream lines{std::string(text)};
  for (std::string line; std::getline(lines, line) && in.size() < 4000;) {
    std::istringstream f(line);
    history::NodeInput n;
    std::string parent;
    std::uint64_t origin = 0;
    if (!(f >> n.genotype >> parent)) {
      continue;
    }
    f >> origin;
    n.parent = parent == "-" ? "" : parent;
    // No genebank holds a later origin: 2^31 - 1 millions and instructions.
    n.origin_time = std::min<std::uint64_t>(origin, 2147483647ull * 1000001ull);
    in.push_back(std::move(n));
  }
  return in;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::vector<history::NodeInput> in =
      parse(std::string_view(reinterpret_cast<const char*>(data), size));
  const history::Phylogeny t = history::build_phylogeny(in);
  const int n = t.size();
  std::vector<int> place(static_cast<std::size_t>(n), -1);
  const auto order = t.children_first();
  check(static_cast<int>(order.size()) == n);
  for (std::size_t k = 0; k < order.size(); ++k) {
    check(place[static_cast<std::size_t>(order[k])] < 0);
    place[static_cast<std::size_t>(order[k])] = static_cast<int>(k);
  }
  std::size_t children = 0;
  for (int v = 0; v < n; ++v) {
    const history::PhyloNode& node = t.node(v);
    check(t.find(node.genotype) == v);
    if (v > 0) {
      const history::PhyloNode& before = t.node(v - 1);
      check(before.origin_time < node.origin_time ||
            (before.origin_time == node.origin_time && before.genotype < node.genotype));
    }
    int steps = 0;
    for (int x = v; t.node(x).parent >= 0; x = t.node(x).parent) {
      check(++steps <= n);
    }
    if (node.parent < 0) {
      check(node.branch == 0 && node.depth == 0 && t.root_of(v) == v);
    } else {
      const history::PhyloNode& p = t.node(node.parent);
      check(node.depth == p.depth + 1);
      check(place[static_cast<std::size_t>(v)] < place[static_cast<std::size_t>(node.parent)]);
      check(node.branch ==
            (node.origin_time >= p.origin_time ? node.origin_time - p.origin_time : 0));
      check(t.root_of(v) == t.root_of(node.parent));
    }
    if (!node.saved) {
      check(node.parent < 0 && !t.children(v).empty());
    }
    for (int c : t.children(v)) {
      check(t.node(c).parent == v);
      if (!node.saved) {
        check(t.node(c).origin_time >= node.origin_time);
      }
    }
    children += t.children(v).size();
  }
  check(children + t.roots().size() == static_cast<std::size_t>(n));
  for (int r : t.roots()) {
    const std::string text = history::newick_tree(t, r);
    check(text.size() >= 2 && text.substr(text.size() - 2) == ";\n");
  }
  if (n > 0 && n <= 80) {
    std::vector<int> all;
    for (int v = 0; v < n; v += 2) {
      all.push_back(v);
    }
    const history::TreeMetrics m = history::tree_metrics(t, all);
    double sum = 0;
    long pairs = 0;
    for (std::size_t a = 0; a < all.size(); ++a) {
      for (std::size_t b = a + 1; b < all.size(); ++b) {
        if (auto d = history::patristic_distance(t, all[a], all[b])) {
          sum += static_cast<double>(*d) / 1e6;
          ++pairs;
        }
      }
    }
    check(m.taxa == static_cast<int>(all.size()) && m.pd >= 0);
    check(m.mpd.has_value() == (pairs > 0));
    if (pairs > 0) {
      check(std::fabs(*m.mpd - sum / static_cast<double>(pairs)) <= 1e-6 * (1 + sum));
    }
  }
  return 0;
}
