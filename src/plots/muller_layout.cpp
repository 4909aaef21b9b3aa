// Bands are found in one walk of the tree from its roots (so that a cycle
// left in the links is never entered) and then laid out point by point:
// the widths from the last band back to the first, which sums each band's
// descendants into it, and the places from the first band on, each child
// starting where its elder sibling ended.
#include "plots/muller_layout.h"

#include <algorithm>

namespace plots {
namespace {

// The nodes reachable from the roots, each before its children, roots and
// siblings in node order.
std::vector<int> preorder(const std::vector<int>& parent) {
  const int n = static_cast<int>(parent.size());
  std::vector<std::vector<int>> children(parent.size());
  std::vector<int> roots;
  for (int i = 0; i < n; ++i) {
    if (parent[i] < 0 || parent[i] >= n || parent[i] == i) {
      roots.push_back(i);
    } else {
      children[parent[i]].push_back(i);
    }
  }
  std::vector<int> order;
  std::vector<int> stack;
  for (int root : roots) {
    stack.push_back(root);
    while (!stack.empty()) {
      int at = stack.back();
      stack.pop_back();
      order.push_back(at);
      stack.insert(stack.end(), children[at].rbegin(), children[at].rend());
    }
  }
  return order;
}

double share(std::int64_t count, std::int64_t living) {
  return living > 0 ? static_cast<double>(count) / static_cast<double>(living) : 0;
}

// The bands' counts and shares at every point, each stacked on the one
// before it or inside its parent's, children from the parent's middle.
void stack_bands(MullerLayout& m, const std::vector<MullerPoint>& points, std::size_t n) {
  const std::size_t bands = m.node.size();
  const std::size_t t_count = points.size();
  m.own.assign(bands, std::vector<double>(t_count, 0));
  m.lower = m.own;
  m.upper = m.own;
  m.count.assign(bands, std::vector<std::int64_t>(t_count, 0));
  m.other_lower.assign(t_count, 0);
  m.other_upper.assign(t_count, 0);
  std::vector<double> width(bands);
  std::vector<double> next_child(bands);
  for (std::size_t t = 0; t < t_count; ++t) {
    const MullerPoint& p = points[t];
    for (const auto& [v, count] : p.counts) {
      if (v >= 0 && static_cast<std::size_t>(v) < n && m.band_of[v] >= 0) {
        m.count[m.band_of[v]][t] += count;
      }
    }
    for (std::size_t b = 0; b < bands; ++b) {
      m.own[b][t] = share(m.count[b][t], p.living);
      width[b] = m.own[b][t];
    }
    for (std::size_t b = bands; b-- > 0;) {
      if (m.parent[b] >= 0) {
        width[m.parent[b]] += width[b];
      }
    }
    double top = 0;
    for (std::size_t b = 0; b < bands; ++b) {
      double lo = top;
      if (m.parent[b] >= 0) {
        lo = next_child[m.parent[b]];
        next_child[m.parent[b]] += width[b];
      } else {
        top += width[b];
      }
      m.lower[b][t] = lo;
      m.upper[b][t] = lo + width[b];
      next_child[b] = lo + m.own[b][t] / 2;
    }
    m.other_lower[t] = top;
    m.other_upper[t] = p.living > 0 ? std::max(top, 1.0) : top;
  }
}

}  // namespace

MullerLayout muller_layout(const std::vector<int>& parent,
                           const std::vector<MullerPoint>& points,
                           double min_share) {
  const std::size_t n = parent.size();
  const std::vector<int> order = preorder(parent);
  std::vector<bool> reached(n, false);
  std::vector<int> root_of(n, -1);
  for (int v : order) {
    reached[v] = true;
    bool root = parent[v] < 0 || static_cast<std::size_t>(parent[v]) >= n || parent[v] == v;
    root_of[v] = root ? v : root_of[parent[v]];
  }
  auto is_root = [&](int v) { return root_of[v] == v; };

  // Each node's highest share, and each tree's.
  std::vector<double> peak(n, 0);
  std::vector<double> tree_peak(n, 0);
  std::vector<std::int64_t> tree_count(n, 0);
  for (const MullerPoint& p : points) {
    for (const auto& [v, count] : p.counts) {
      if (v >= 0 && static_cast<std::size_t>(v) < n && reached[v]) {
        peak[v] = std::max(peak[v], share(count, p.living));
        tree_count[root_of[v]] += count;
      }
    }
    for (const auto& [v, count] : p.counts) {
      if (v >= 0 && static_cast<std::size_t>(v) < n && reached[v]) {
        int r = root_of[v];
        tree_peak[r] = std::max(tree_peak[r], share(tree_count[r], p.living));
        tree_count[r] = 0;
      }
    }
  }

  MullerLayout m;
  m.band_of.assign(n, -1);
  std::vector<int> clade_node(n, -1);  // the root's child a node descends from
  std::vector<int> clade_index(n, -1);
  for (int v : order) {
    if (!is_root(v)) {
      clade_node[v] = is_root(parent[v]) ? v : clade_node[parent[v]];
    }
    bool drawn = tree_peak[root_of[v]] >= min_share && (is_root(v) || peak[v] >= min_share);
    if (!drawn) {
      m.band_of[v] = is_root(v) ? -1 : m.band_of[parent[v]];
      continue;
    }
    int band = static_cast<int>(m.node.size());
    m.band_of[v] = band;
    m.node.push_back(v);
    m.parent.push_back(is_root(v) ? -1 : m.band_of[parent[v]]);
    m.depth.push_back(m.parent.back() < 0 ? 0 : m.depth[m.parent.back()] + 1);
    int clade = -1;
    if (!is_root(v)) {
      int& index = clade_index[clade_node[v]];
      if (index < 0) {
        index = m.clades++;
      }
      clade = index;
    }
    m.clade.push_back(clade);
  }

  stack_bands(m, points, n);
  return m;
}

}  // namespace plots
