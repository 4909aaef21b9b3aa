// The builder works on the inputs' own order first (names, unsaved parents,
// cycles), then numbers the nodes by origin and lays the children out in one
// array, so that every walk of the tree is a loop over ids and never a
// recursion: a line of descent may be as long as the genebank.
#include "history/phylogeny.h"

#include <algorithm>
#include <numeric>
#include <tuple>

#include "history/messages.h"

namespace history {
namespace {

// Size and label of a node's name: its leading digits, and what follows.
void split_name(const std::string& name, PhyloNode& n) {
  std::size_t k = 0;
  std::int64_t size = 0;
  while (k < name.size() && name[k] >= '0' && name[k] <= '9') {
    size = std::min<std::int64_t>(size * 10 + (name[k] - '0'), INT32_MAX);
    ++k;
  }
  n.size = static_cast<std::int32_t>(size);
  n.label = name.substr(k);
}

// Drops the link that closes each cycle of parent links: the link of the
// cycle's oldest genotype (by origin, then name), which becomes a root.
void break_cycles(std::vector<PhyloNode>& nodes, std::vector<std::string>& warnings) {
  enum : std::uint8_t { kUnseen, kOnPath, kDone };
  std::vector<std::uint8_t> state(nodes.size(), kUnseen);
  std::vector<int> path;
  for (std::size_t s = 0; s < nodes.size(); ++s) {
    path.clear();
    int x = static_cast<int>(s);
    while (x >= 0 && state[static_cast<std::size_t>(x)] == kUnseen) {
      state[static_cast<std::size_t>(x)] = kOnPath;
      path.push_back(x);
      x = nodes[static_cast<std::size_t>(x)].parent;
    }
    if (x >= 0 && state[static_cast<std::size_t>(x)] == kOnPath) {
      auto first = std::find(path.begin(), path.end(), x);
      int oldest = *std::min_element(first, path.end(), [&](int a, int b) {
        const PhyloNode& na = nodes[static_cast<std::size_t>(a)];
        const PhyloNode& nb = nodes[static_cast<std::size_t>(b)];
        return std::tie(na.origin_time, na.genotype) < std::tie(nb.origin_time, nb.genotype);
      });
      PhyloNode& o = nodes[static_cast<std::size_t>(oldest)];
      const std::string& parent = nodes[static_cast<std::size_t>(o.parent)].genotype;
      warnings.push_back(say(kCycle, o.genotype.c_str(), parent.c_str(), o.genotype.c_str()));
      o.parent = -1;
    }
    for (int p : path) {
      state[static_cast<std::size_t>(p)] = kDone;
    }
  }
}

}  // namespace

std::span<const int> Phylogeny::children(int id) const {
  const auto k = static_cast<std::size_t>(id);
  return std::span<const int>(child_ids_)
      .subspan(static_cast<std::size_t>(child_start_[k]),
               static_cast<std::size_t>(child_start_[k + 1] - child_start_[k]));
}

int Phylogeny::find(std::string_view genotype) const {
  auto it = ids_.find(std::string(genotype));
  return it == ids_.end() ? -1 : it->second;
}

int Phylogeny::root_of(int id) const {
  return root_[static_cast<std::size_t>(id)];
}

namespace {

// The saved nodes in input order, then the unsaved parents as they are met,
// each child linked to its parent by index; a repeated name is warned of
// and passed over.
std::vector<PhyloNode> saved_and_parents(std::span<const NodeInput> inputs,
                                         std::vector<std::string>& warnings) {
  std::vector<PhyloNode> nodes;
  std::unordered_map<std::string, int> ids;
  std::vector<const NodeInput*> given;  // each saved node's input
  for (std::size_t k = 0; k < inputs.size(); ++k) {
    const NodeInput& in = inputs[k];
    if (!ids.emplace(in.genotype, static_cast<int>(nodes.size())).second) {
      warnings.push_back(say(kDuplicateName, in.genotype.c_str()));
      continue;
    }
    PhyloNode n;
    n.genotype = in.genotype;
    split_name(n.genotype, n);
    n.saved = true;
    n.record = static_cast<int>(k);
    n.origin_time = in.origin_time;
    nodes.push_back(std::move(n));
    given.push_back(&in);
  }
  const std::size_t saved = nodes.size();
  for (std::size_t k = 0; k < saved; ++k) {
    const std::string& parent = given[k]->parent;
    if (parent.empty()) {
      continue;
    }
    auto [it, added] = ids.emplace(parent, static_cast<int>(nodes.size()));
    if (added) {
      PhyloNode u;
      u.genotype = parent;
      split_name(u.genotype, u);
      u.origin_time = nodes[k].origin_time;
      nodes.push_back(std::move(u));
    }
    nodes[k].parent = it->second;
    PhyloNode& p = nodes[static_cast<std::size_t>(it->second)];
    if (!p.saved) {
      p.origin_time = std::min(p.origin_time, nodes[k].origin_time);
    }
  }
  return nodes;
}

}  // namespace

Phylogeny build_phylogeny(std::span<const NodeInput> inputs) {
  Phylogeny t;
  std::vector<PhyloNode> nodes = saved_and_parents(inputs, t.warnings_);
  break_cycles(nodes, t.warnings_);

  // Ids by origin, ties by name.
  std::vector<int> order(nodes.size());
  std::iota(order.begin(), order.end(), 0);
  std::sort(order.begin(), order.end(), [&](int a, int b) {
    const PhyloNode& na = nodes[static_cast<std::size_t>(a)];
    const PhyloNode& nb = nodes[static_cast<std::size_t>(b)];
    return std::tie(na.origin_time, na.genotype) < std::tie(nb.origin_time, nb.genotype);
  });
  std::vector<int> id_of(nodes.size());
  for (std::size_t k = 0; k < order.size(); ++k) {
    id_of[static_cast<std::size_t>(order[k])] = static_cast<int>(k);
  }
  t.nodes_.reserve(nodes.size());
  for (int old : order) {
    PhyloNode& n = nodes[static_cast<std::size_t>(old)];
    if (n.parent >= 0) {
      n.parent = id_of[static_cast<std::size_t>(n.parent)];
    }
    t.nodes_.push_back(std::move(n));
  }
  for (const PhyloNode& n : t.nodes_) {
    t.ids_.emplace(n.genotype, static_cast<int>(t.ids_.size()));
  }

  // Branches, children and roots.
  const std::size_t count = t.nodes_.size();
  t.child_start_.assign(count + 1, 0);
  for (std::size_t k = 0; k < count; ++k) {
    PhyloNode& n = t.nodes_[k];
    if (n.parent < 0) {
      t.roots_.push_back(static_cast<int>(k));
      continue;
    }
    const PhyloNode& p = t.nodes_[static_cast<std::size_t>(n.parent)];
    if (n.origin_time < p.origin_time) {
      t.warnings_.push_back(say(kChildOlder, n.genotype.c_str(), p.genotype.c_str()));
    } else {
      n.branch = n.origin_time - p.origin_time;
    }
    ++t.child_start_[static_cast<std::size_t>(n.parent) + 1];
  }
  std::partial_sum(t.child_start_.begin(), t.child_start_.end(), t.child_start_.begin());
  t.child_ids_.resize(count - t.roots_.size());
  std::vector<int> fill(t.child_start_.begin(), t.child_start_.end() - 1);
  for (std::size_t k = 0; k < count; ++k) {
    const int p = t.nodes_[k].parent;
    if (p >= 0) {
      t.child_ids_[static_cast<std::size_t>(fill[static_cast<std::size_t>(p)]++)] =
          static_cast<int>(k);
    }
  }

  // Depths and roots top-down, then the reverse of that order puts every
  // node after its descendants.
  t.root_.assign(count, -1);
  std::vector<int> top_down;
  top_down.reserve(count);
  for (int r : t.roots_) {
    t.root_[static_cast<std::size_t>(r)] = r;
    top_down.push_back(r);
  }
  for (std::size_t k = 0; k < top_down.size(); ++k) {
    const int v = top_down[k];
    for (int c : t.children(v)) {
      t.nodes_[static_cast<std::size_t>(c)].depth = t.nodes_[static_cast<std::size_t>(v)].depth + 1;
      t.root_[static_cast<std::size_t>(c)] = t.root_[static_cast<std::size_t>(v)];
      top_down.push_back(c);
    }
  }
  t.children_first_.assign(top_down.rbegin(), top_down.rend());
  return t;
}

Phylogeny build_phylogeny(const GenotypeTable& table) {
  std::vector<NodeInput> inputs;
  inputs.reserve(table.records.size());
  for (const GenotypeRecord& r : table.records) {
    inputs.push_back({r.genotype, r.parent, r.origin_time});
  }
  return build_phylogeny(inputs);
}

}  // namespace history
