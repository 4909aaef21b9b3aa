// The walk keeps, for each node on the way down, how many of its children
// it has written: a node opens '(' before its first child and is closed,
// named and given its length after its last.
#include "history/newick.h"

#include <utility>
#include <vector>

#include "rundata/break_line.h"

namespace history {

std::string millions_text(std::uint64_t instructions) {
  std::string text = std::to_string(instructions / rundata::kMillion);
  std::uint64_t rest = instructions % rundata::kMillion;
  if (rest == 0) {
    return text;
  }
  std::string digits = std::to_string(rest);
  digits.insert(0, 6 - digits.size(), '0');
  digits.erase(digits.find_last_not_of('0') + 1);
  return text + "." + digits;
}

std::string newick_name(std::string_view name) {
  bool bare = !name.empty();
  for (char c : name) {
    const bool plain = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
                       c == '.' || c == '-';
    bare = bare && plain;
  }
  if (bare) {
    return std::string(name);
  }
  std::string quoted = "'";
  for (char c : name) {
    quoted += c;
    if (c == '\'') {
      quoted += '\'';
    }
  }
  return quoted + "'";
}

std::string newick_tree(const Phylogeny& tree, int root) {
  std::string out;
  std::vector<std::pair<int, std::size_t>> path;  // node, children written
  path.emplace_back(root, 0);
  while (!path.empty()) {
    auto& [v, done] = path.back();
    const std::span<const int> kids = tree.children(v);
    if (done < kids.size()) {
      out += done == 0 ? '(' : ',';
      const int next = kids[done++];
      path.emplace_back(next, 0);
      continue;
    }
    if (!kids.empty()) {
      out += ')';
    }
    out += newick_name(tree.node(v).genotype);
    if (v != root) {
      out += ':';
      out += millions_text(tree.node(v).branch);
    }
    path.pop_back();
  }
  return out + ";\n";
}

}  // namespace history
