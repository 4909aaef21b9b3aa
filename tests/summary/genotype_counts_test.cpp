// The genotype table with its compact store of gone genotypes: what goes
// there and what stays, a label that returns, and a whole-run tree fed a
// random stream of events listing the same records as one that keeps every
// genotype in its table.
#include "summary/genotype_counts.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <random>
#include <string>
#include <tuple>
#include <vector>

#include "summary/size_tree.h"
#include "summary/sort_tree.h"

namespace summary {
namespace {

using Key = GenotypeCounts::Key;

// Every genotype as (label, max, min, beg, end), in label order.
using Row = std::tuple<std::int32_t, std::int32_t, std::int32_t, std::int32_t, std::int32_t>;
std::vector<Row> rows(const GenotypeCounts& g) {
  std::vector<Row> out;
  g.for_each([&](const GenotypeCounts::Entry& e) {
    out.emplace_back(e.label(), e.d.max, e.d.min, e.d.beg, e.d.end);
  });
  std::sort(out.begin(), out.end());
  return out;
}

pop_dat& add(GenotypeCounts& g, std::int32_t label) {
  bool grew = false;
  return g.add(GenotypeCounts::key_of(label), grew);
}

TEST(GenotypeCounts, GoneGenotypesMoveToTheStoreWhenTheTableGrows) {
  // Each genotype below either leaves the table when it next grows or
  // stays; new ones that are still counted then make it grow.
  constexpr std::int32_t kBig = GoneGenotypes::kBigMax;
  struct Case {
    pop_dat d;
    bool in_table;  // still found in the table after the growth
    bool listed;    // still among the genotypes
    const char* what;
  };
  const Case cases[] = {
      {{5, 0, 0, 0}, false, true, "gone: only a highest count"},
      {{0, 0, 0, 0}, false, false, "all 0: forgotten"},
      {{5, 0, 0, 2}, true, true, "still counted"},
      {{5, -1, 0, 0}, true, true, "a lowest count below 0"},
      {{5, 0, 3, 0}, true, true, "a start count from a header"},
      {{1, 0, 0, 0}, false, true, "gone after one birth and death"},
      {{kBig - 1, 0, 0, 0}, false, true, "the largest count the store's word holds"},
      {{kBig, 0, 0, 0}, false, true, "a count kept apart"},
      {{kBig + 5, 0, 0, 0}, false, true, "a count past the word's bits"},
      {{INT32_MAX, 0, 0, 0}, false, true, "the largest count"},
  };
  GenotypeCounts g;
  g.keep_gone_compact();
  std::vector<Row> expected;
  std::int32_t label = 100;
  for (const Case& c : cases) {
    add(g, label) = c.d;
    if (c.listed) {
      expected.emplace_back(label, c.d.max, c.d.min, c.d.beg, c.d.end);
    }
    ++label;
  }
  for (bool grew = false; !grew; ++label) {
    g.add(GenotypeCounts::key_of(label), grew).end = 1;
    expected.emplace_back(label, 0, 0, 0, 1);
  }
  std::sort(expected.begin(), expected.end());
  for (std::int32_t k = 0; k < std::ssize(cases); ++k) {
    EXPECT_EQ(g.find(GenotypeCounts::key_of(100 + k)) != nullptr, cases[k].in_table)
        << cases[k].what;
  }
  EXPECT_EQ(rows(g), expected);
  EXPECT_EQ(g.size(), expected.size());

  // A gone label that returns has its highest count back and nothing else.
  for (std::int32_t k : {0, 7, 8, 9}) {
    const pop_dat& back = add(g, 100 + k);
    EXPECT_EQ(back.max, cases[k].d.max) << cases[k].what;
    EXPECT_EQ(back.min, 0);
    EXPECT_EQ(back.end, 0);
    ASSERT_NE(g.find(GenotypeCounts::key_of(100 + k)), nullptr);
  }
  EXPECT_EQ(rows(g), expected);
  // A forgotten one returns as new.
  EXPECT_EQ(add(g, 101).max, 0);

  g.drop_gone();
  EXPECT_EQ(g.find(GenotypeCounts::key_of(105)), nullptr);
  EXPECT_EQ(add(g, 105).max, 0);
  g.clear();
  EXPECT_TRUE(g.empty());
}

TEST(GenotypeCounts, WithoutTheStoreEveryGenotypeStaysInTheTable) {
  GenotypeCounts g;
  for (std::int32_t k = 1; k <= 20; ++k) {
    add(g, k) = {k, 0, 0, 0};
  }
  for (std::int32_t k = 1; k <= 20; ++k) {
    ASSERT_NE(g.find(GenotypeCounts::key_of(k)), nullptr) << k;
  }
}

TEST(GenotypeCounts, AMovedTableTakesItsGenotypesAndLeavesAnEmptyOne) {
  GenotypeCounts g;
  EXPECT_EQ(g.find(GenotypeCounts::key_of(1)), nullptr);  // an empty table finds nothing
  for (std::int32_t k = 1; k <= 20; ++k) {
    add(g, k) = {k, 0, 0, k};
  }
  GenotypeCounts moved(std::move(g));
  for (std::int32_t k = 1; k <= 20; ++k) {
    ASSERT_NE(moved.find(GenotypeCounts::key_of(k)), nullptr) << k;
    EXPECT_EQ(moved.find(GenotypeCounts::key_of(k))->end, k);
  }
  EXPECT_TRUE(g.empty());  // NOLINT(bugprone-use-after-move): what a move leaves
  EXPECT_EQ(g.find(GenotypeCounts::key_of(1)), nullptr);
  add(g, 3).end = 7;
  EXPECT_EQ(g.find(GenotypeCounts::key_of(3))->end, 7);
  EXPECT_EQ(moved.find(GenotypeCounts::key_of(3))->end, 3);
  moved = std::move(g);
  EXPECT_EQ(moved.size(), 1u);
  EXPECT_EQ(moved.find(GenotypeCounts::key_of(3))->end, 7);
  EXPECT_EQ(moved.find(GenotypeCounts::key_of(4)), nullptr);
}

// The records of a sort tree, in block order.
std::vector<std::string> block(SizeTree& t) {
  const SortTree s = Tree2Tree(t, 1);
  std::vector<std::string> out;
  ForEachRecord(s, [&](const gene_dat& e, const pop_dat& d) {
    out.push_back(std::to_string(e.t->size) + " " + std::to_string(e.index) + " " +
                  std::to_string(d.min) + " " + std::to_string(d.max) + " " +
                  std::to_string(d.end) + " " + std::to_string(d.beg));
    return true;
  });
  return out;
}

TEST(GenotypeCounts, AWholeRunTreeListsWhatTheTableAloneLists) {
  // Few sizes and many short-lived labels, some of which return, with a
  // fragment header now and then; the two trees take the same events.
  std::mt19937 random(17);
  SizeTree compact;
  compact.compact_gone = true;
  SizeTree plain;
  std::vector<std::vector<std::int32_t>> alive(3);  // labels counted, per size
  char lbl[4];
  for (int step = 0; step < 60000; ++step) {
    const std::size_t size = random() % alive.size();
    auto& labels = alive[size];
    rundata::last_out lo;
    lo.size = static_cast<std::uint16_t>(80 + size);
    const bool birth = labels.empty() || random() % 2 == 0;
    std::int32_t label = 0;
    if (birth) {
      // Mostly new labels; now and then one seen before, gone or not.
      label = random() % 8 == 0 ? 1 + static_cast<std::int32_t>(random() % 3000)
                                : 1 + static_cast<std::int32_t>(random() % 17576);
      labels.push_back(label);
    } else {
      const std::size_t at = random() % labels.size();
      label = labels[at];
      labels[at] = labels.back();
      labels.pop_back();
    }
    lo.bd = birth ? 'b' : 'd';
    Int2Lbl(label, lbl);
    std::memcpy(lo.label, lbl, sizeof lbl);
    ASSERT_TRUE(AddTree(compact, lo, 1));
    ASSERT_TRUE(AddTree(plain, lo, 1));
    if (step % 20000 == 19999) {
      // A header: counts start again from its lines.
      ZeroTree(compact);
      ZeroTree(plain);
      for (auto& l : alive) {
        l.clear();
      }
      for (std::int32_t k = 1; k <= 40; ++k) {
        Int2Lbl(k * 11, lbl);
        ASSERT_TRUE(AddFragTree(compact, 80, lbl, k % 3, 1));
        ASSERT_TRUE(AddFragTree(plain, 80, lbl, k % 3, 1));
        for (std::int32_t n = 0; n < k % 3; ++n) {
          alive[0].push_back(k * 11);
        }
      }
    }
  }
  std::size_t in_tables = 0;
  for (const tnode& n : compact.nodes) {
    n.g.for_each(
        [&](const GenotypeCounts::Entry& e) { in_tables += n.g.find(e.key) != nullptr ? 1 : 0; });
  }
  std::size_t held = 0;
  for (const tnode& n : compact.nodes) {
    held += n.g.size();
  }
  EXPECT_LT(in_tables, held / 2) << "most genotypes should have gone to the store";
  EXPECT_EQ(block(compact), block(plain));
}

}  // namespace
}  // namespace summary
