// The textbook dynamic programme of the unit-cost edit distance, compared by
// opcode as the lineage's alignment does: what the alignment's distances are
// held to, in the history's unit and end-to-end tests.
#pragma once

#include <algorithm>
#include <cstdint>
#include <vector>

namespace testing_support {

inline int plain_edit_distance(const std::vector<std::uint8_t>& a,
                               const std::vector<std::uint8_t>& b) {
  std::vector<int> prev(b.size() + 1), cur(b.size() + 1);
  for (std::size_t j = 0; j <= b.size(); ++j) {
    prev[j] = static_cast<int>(j);
  }
  for (std::size_t i = 1; i <= a.size(); ++i) {
    cur[0] = static_cast<int>(i);
    for (std::size_t j = 1; j <= b.size(); ++j) {
      const int same = (a[i - 1] & 0x1f) == (b[j - 1] & 0x1f) ? 0 : 1;
      cur[j] = std::min({prev[j - 1] + same, prev[j] + 1, cur[j - 1] + 1});
    }
    std::swap(prev, cur);
  }
  return prev[b.size()];
}

}  // namespace testing_support
