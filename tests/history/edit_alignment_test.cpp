// The banded alignment against a plain full-matrix edit distance, on pairs
// from identical to unrelated, and each alignment replayed column by column
// to make sure it turns the parent into the child at the cost it claims.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <vector>

#include "history/edit_alignment.h"
#include "support/plain_edit_distance.h"

namespace {

using Genome = std::vector<std::uint8_t>;

struct Rng {
  std::uint32_t s;
  std::uint32_t next(std::uint32_t n) {
    s = s * 1664525u + 1013904223u;
    return (s >> 8) % n;
  }
};

Genome random_genome(Rng& r, std::size_t n) {
  Genome g(n);
  for (auto& b : g) {
    b = static_cast<std::uint8_t>(r.next(256));
  }
  return g;
}

Genome mutate(Rng& r, Genome g, int edits) {
  for (int k = 0; k < edits; ++k) {
    const std::uint32_t what = r.next(3);
    const std::size_t at = g.empty() ? 0 : r.next(static_cast<std::uint32_t>(g.size()));
    if (what == 0 && !g.empty()) {
      g[at] = static_cast<std::uint8_t>(r.next(32));
    } else if (what == 1 || g.empty()) {
      g.insert(g.begin() + static_cast<long>(at), static_cast<std::uint8_t>(r.next(32)));
    } else {
      g.erase(g.begin() + static_cast<long>(at));
    }
  }
  return g;
}

// The alignment's columns walk both genomes in order and account for every
// instruction; matches agree, substitutions differ.
void expect_consistent(const history::EditAlignment& a, const Genome& p, const Genome& c) {
  int i = 0, j = 0, subs = 0, ins = 0, dels = 0;
  for (const history::EditColumn& e : a.columns) {
    switch (e.kind) {
      case history::EditKind::kMatch:
      case history::EditKind::kSubstitution:
        ASSERT_EQ(e.from, i);
        ASSERT_EQ(e.to, j);
        ASSERT_EQ(
            (p[static_cast<std::size_t>(i)] & 0x1f) == (c[static_cast<std::size_t>(j)] & 0x1f),
            e.kind == history::EditKind::kMatch);
        subs += e.kind == history::EditKind::kSubstitution;
        ++i;
        ++j;
        break;
      case history::EditKind::kInsertion:
        ASSERT_EQ(e.from, -1);
        ASSERT_EQ(e.to, j);
        ++ins;
        ++j;
        break;
      case history::EditKind::kDeletion:
        ASSERT_EQ(e.from, i);
        ASSERT_EQ(e.to, -1);
        ++dels;
        ++i;
        break;
    }
  }
  EXPECT_EQ(i, static_cast<int>(p.size()));
  EXPECT_EQ(j, static_cast<int>(c.size()));
  EXPECT_EQ(subs, a.substitutions);
  EXPECT_EQ(ins, a.insertions);
  EXPECT_EQ(dels, a.deletions);
}

TEST(AlignGenomes, EqualsThePlainEditDistanceFromIdenticalToUnrelated) {
  struct Case {
    std::size_t length;
    int edits;  // -1: an unrelated genome of another length
  };
  const Case cases[] = {{0, 0},   {0, 3},    {1, 1},    {45, 0},   {80, 1},  {80, 5},
                        {80, 35}, {100, 12}, {200, 60}, {300, -1}, {60, -1}, {2000, 40}};
  Rng r{7};
  for (const Case& c : cases) {
    for (int round = 0; round < 4; ++round) {
      const Genome p = random_genome(r, c.length);
      const Genome q = c.edits >= 0 ? mutate(r, p, c.edits) : random_genome(r, c.length / 2 + 7);
      SCOPED_TRACE(::testing::Message()
                   << "length " << c.length << " edits " << c.edits << " round " << round);
      const history::EditAlignment a = history::align_genomes(p, q);
      EXPECT_EQ(a.distance(), testing_support::plain_edit_distance(p, q));
      expect_consistent(a, p, q);
    }
  }
}

TEST(AlignGenomes, ComparesOpcodesOnlyAndKeepsGapsInRuns) {
  // The flag bits above the opcode do not make a mutation.
  const Genome p{0x01, 0x02, 0x03};
  const Genome flagged{0x21, 0x42, 0x63};
  EXPECT_EQ(history::align_genomes(p, flagged).distance(), 0);
  // "ab" to "b": one deletion, of the first instruction.
  const history::EditAlignment del = history::align_genomes(Genome{1, 2}, Genome{2});
  ASSERT_EQ(del.columns.size(), 2u);
  EXPECT_EQ(del.columns[0].kind, history::EditKind::kDeletion);
  EXPECT_EQ(del.columns[0].from, 0);
  // A parasite: the host's first 45 instructions kept, 35 lost.
  Rng r{3};
  const Genome host = random_genome(r, 80);
  const Genome parasite(host.begin(), host.begin() + 45);
  const history::EditAlignment a = history::align_genomes(host, parasite);
  EXPECT_EQ(a.deletions, 35);
  EXPECT_EQ(a.substitutions + a.insertions, 0);
  // Its lost instructions come as one run, however many chance matches
  // another optimal alignment could scatter through it.
  const auto first = std::find_if(a.columns.begin(), a.columns.end(), [](const auto& c) {
    return c.kind == history::EditKind::kDeletion;
  });
  ASSERT_NE(first, a.columns.end());
  EXPECT_TRUE(std::all_of(first, first + 35,
                          [](const auto& c) { return c.kind == history::EditKind::kDeletion; }));
}

}  // namespace
