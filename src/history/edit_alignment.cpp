// Row i of the band holds the cells (i, j) with |j - i| <= k, at index
// j - i + k. Any alignment that leaves the band pays more than k, so a band
// result of at most k is the optimum; otherwise k doubles, up to the whole
// matrix. Two rows of costs and a byte of optimal ways per cell are kept.
#include "history/edit_alignment.h"

#include <algorithm>
#include <climits>
#include <cstdlib>

namespace history {
namespace {

constexpr int kFar = INT_MAX / 2;  // a cell outside the band
constexpr int kFirstBand = 16;

enum Move : std::uint8_t { kDiagonal, kUp, kLeft };  // up: a deletion, left: an insertion

struct Band {
  int k = 0;
  int width = 0;
  std::vector<std::uint8_t> moves;  // (n + 1) x width: a bit for each optimal way in
  int cost = 0;                     // of the cell (n, m)
};

Band fill_band(std::span<const rundata::Instruction> p,
               std::span<const rundata::Instruction> c,
               int k) {
  const int n = static_cast<int>(p.size());
  const int m = static_cast<int>(c.size());
  Band b;
  b.k = k;
  b.width = 2 * k + 1;
  b.moves.assign(static_cast<std::size_t>(n + 1) * static_cast<std::size_t>(b.width), 1 << kLeft);
  std::vector<int> prev(static_cast<std::size_t>(b.width), kFar);
  std::vector<int> cur(static_cast<std::size_t>(b.width), kFar);
  for (int j = 0; j <= std::min(m, k); ++j) {
    cur[static_cast<std::size_t>(j + k)] = j;
  }
  for (int i = 1; i <= n; ++i) {
    std::swap(prev, cur);
    std::fill(cur.begin(), cur.end(), kFar);
    std::uint8_t* row =
        b.moves.data() + static_cast<std::size_t>(i) * static_cast<std::size_t>(b.width);
    const int j_from = std::max(0, i - k);
    const int j_to = std::min(m, i + k);
    for (int j = j_from; j <= j_to; ++j) {
      const int at = j - i + k;
      // The cost of each way into the cell, then which of them are optimal.
      int ways[3] = {kFar, kFar, kFar};
      if (j > 0) {
        ways[kDiagonal] = prev[static_cast<std::size_t>(at)] +
                          (rundata::inst_of(p[static_cast<std::size_t>(i - 1)]) !=
                           rundata::inst_of(c[static_cast<std::size_t>(j - 1)]));
      }
      if (at + 1 < b.width) {
        ways[kUp] = prev[static_cast<std::size_t>(at + 1)] + 1;
      }
      if (j > 0 && at > 0) {
        ways[kLeft] = cur[static_cast<std::size_t>(at - 1)] + 1;
      }
      const int best = std::min({ways[0], ways[1], ways[2]});
      std::uint8_t moves = 0;
      for (int w = 0; w < 3; ++w) {
        moves |= ways[w] == best ? static_cast<std::uint8_t>(1 << w) : 0;
      }
      cur[static_cast<std::size_t>(at)] = best;
      row[at] = moves;
    }
  }
  b.cost = cur[static_cast<std::size_t>(m - n + k)];
  return b;
}

}  // namespace

EditAlignment align_genomes(std::span<const rundata::Instruction> parent,
                            std::span<const rundata::Instruction> child) {
  const int n = static_cast<int>(parent.size());
  const int m = static_cast<int>(child.size());
  const int whole = std::max({n, m, 1});
  int k = std::min(whole, std::max(std::abs(m - n), kFirstBand));
  Band b = fill_band(parent, child, k);
  while (b.cost > k && k < whole) {
    k = std::min(whole, 2 * k);
    b = fill_band(parent, child, k);
  }
  EditAlignment a;
  int i = n;
  int j = m;
  int last = kDiagonal;  // the move taken before, from the end
  while (i > 0 || j > 0) {
    const std::uint8_t ways =
        i == 0 ? std::uint8_t{1 << kLeft}
               : b.moves[static_cast<std::size_t>(i) * static_cast<std::size_t>(b.width) +
                         static_cast<std::size_t>(j - i + b.k)];
    // A gap goes on while that stays optimal, so gaps come in runs; else a
    // match or substitution, then a deletion, then an insertion.
    int move = kLeft;
    if (last != kDiagonal && (ways & (1 << last)) != 0) {
      move = last;
    } else if ((ways & (1 << kDiagonal)) != 0) {
      move = kDiagonal;
    } else if ((ways & (1 << kUp)) != 0) {
      move = kUp;
    }
    last = move;
    if (move == kDiagonal) {
      const bool same = rundata::inst_of(parent[static_cast<std::size_t>(i - 1)]) ==
                        rundata::inst_of(child[static_cast<std::size_t>(j - 1)]);
      a.columns.push_back({same ? EditKind::kMatch : EditKind::kSubstitution, i - 1, j - 1});
      a.substitutions += same ? 0 : 1;
      --i;
      --j;
    } else if (move == kUp) {
      a.columns.push_back({EditKind::kDeletion, i - 1, -1});
      ++a.deletions;
      --i;
    } else {
      a.columns.push_back({EditKind::kInsertion, -1, j - 1});
      ++a.insertions;
      --j;
    }
  }
  std::reverse(a.columns.begin(), a.columns.end());
  return a;
}

}  // namespace history
