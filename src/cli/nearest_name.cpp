// Edit distance with swaps of neighbours (the optimal string alignment
// distance) over the whole table: the names are a few letters long.
#include "cli/nearest_name.h"

#include <algorithm>

#include "cli/subcommands.h"

namespace cli {
namespace {

std::size_t edit_distance(std::string_view a, std::string_view b) {
  // d[i][j]: the distance of a's first i letters to b's first j
  std::vector<std::vector<std::size_t>> d(a.size() + 1, std::vector<std::size_t>(b.size() + 1));
  for (std::size_t i = 0; i <= a.size(); ++i) {
    d[i][0] = i;
  }
  for (std::size_t j = 0; j <= b.size(); ++j) {
    d[0][j] = j;
  }
  for (std::size_t i = 1; i <= a.size(); ++i) {
    for (std::size_t j = 1; j <= b.size(); ++j) {
      const std::size_t change = a[i - 1] == b[j - 1] ? 0 : 1;
      d[i][j] = std::min({d[i - 1][j] + 1, d[i][j - 1] + 1, d[i - 1][j - 1] + change});
      if (i > 1 && j > 1 && a[i - 1] == b[j - 2] && a[i - 2] == b[j - 1]) {
        d[i][j] = std::min(d[i][j], d[i - 2][j - 2] + 1);
      }
    }
  }
  return d[a.size()][b.size()];
}

}  // namespace

std::string did_you_mean(std::string_view word, const std::vector<std::string_view>& names) {
  std::string_view best;
  std::size_t best_distance = 3;
  for (std::string_view name : names) {
    const std::size_t d = edit_distance(word, name);
    if (d < best_distance && 2 * d < word.size()) {
      best = name;
      best_distance = d;
    }
  }
  return best.empty() ? "" : "; did you mean " + std::string(best) + "?";
}

std::vector<std::string_view> command_names() {
  std::vector<std::string_view> names;
  for (const Subcommand* s = kSubcommands; s->name != nullptr; ++s) {
    names.push_back(s->name);
  }
  names.push_back("help");
  names.push_back("version");
  return names;
}

}  // namespace cli
