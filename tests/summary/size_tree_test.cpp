// The size tree's statistics and the order of its fragment-header lines,
// which follows the unbalanced tree of the order in which sizes appeared.
#include "summary/size_tree.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <cstdio>
#include <cstring>
#include <random>
#include <span>
#include <string>
#include <vector>

#include "summary/messages.h"
#include "summary/sort_tree.h"

namespace summary {
namespace {

rundata::last_out ev(char bd, std::uint16_t size, const char* label = "") {
  rundata::last_out lo;
  lo.bd = bd;
  lo.size = size;
  std::snprintf(lo.label, sizeof lo.label, "%s", label);
  return lo;
}

void expect_pop(const pop_dat& d,
                std::int32_t max,
                std::int32_t min,
                std::int32_t beg,
                std::int32_t end,
                const char* what) {
  EXPECT_EQ(d.max, max) << what;
  EXPECT_EQ(d.min, min) << what;
  EXPECT_EQ(d.beg, beg) << what;
  EXPECT_EQ(d.end, end) << what;
}

std::string frag_lines(const SizeTree& t, int genotypes) {
  char* buf = nullptr;
  std::size_t len = 0;
  std::FILE* f = open_memstream(&buf, &len);
  OutFragTree(t, f, genotypes);
  std::fclose(f);
  std::string out(buf, len);
  std::free(buf);
  return out;
}

TEST(Labels, NumberInBase26FromOne) {
  const std::pair<const char*, int> cases[] = {{"aaa", 1},   {"aaz", 26},    {"aba", 27},
                                               {"baa", 677}, {"zzz", 17576}, {"---", 0}};
  for (auto [label, number] : cases) {
    EXPECT_EQ(Lbl2Int(label), number) << label;
    char back[4];
    Int2Lbl(number, back);
    EXPECT_STREQ(back, label) << number;
  }
  EXPECT_EQ(Lbl2Int("aB1"), -1);
}

TEST(AddTree, CountsBirthsAndDeathsPerClassAndLabel) {
  SizeTree t;
  ASSERT_TRUE(AddTree(t, ev('b', 80, "aab"), 1));
  const tnode& n = t.nodes[0];
  expect_pop(n.sd, 1, 0, 0, 1, "first birth");
  ASSERT_EQ(n.g.size(), 1u);
  ASSERT_NE(n.g.find(GenotypeCounts::key_of(2)), nullptr);
  expect_pop(*n.g.find(GenotypeCounts::key_of(2)), 1, 0, 0, 1, "first birth, aab");
  ASSERT_TRUE(AddTree(t, ev('b', 80, "aab"), 1));
  expect_pop(t.nodes[0].sd, 2, 0, 0, 2, "second birth");
  ASSERT_TRUE(AddTree(t, ev('d', 80, "aab"), 1));
  expect_pop(t.nodes[0].sd, 2, 0, 0, 1, "then a death");
  ASSERT_TRUE(AddTree(t, ev('d', 80, "aaz"), 1));  // a death of a genotype never seen
  ASSERT_EQ(t.nodes[0].g.size(), 2u);
  expect_pop(*t.nodes[0].g.find(GenotypeCounts::key_of(26)), 0, -1, 0, -1, "unseen genotype");
  expect_pop(t.nodes[0].sd, 2, 0, 0, 0, "class after both deaths");
}

TEST(AddTree, ADeathOfASizeWithNoNodeIsRefused) {
  SizeTree t;
  EXPECT_FALSE(AddTree(t, ev('d', 80), 0));
  EXPECT_TRUE(t.nodes.empty());
  ASSERT_TRUE(AddTree(t, ev('x', 80), 0));  // any other kind makes a node like a birth
  EXPECT_EQ(t.nodes[0].sd.end, 1);
}

TEST(PruneTree, StartsTheNextWindowFromTheCountsNow) {
  SizeTree t;
  for (int i = 0; i < 4; ++i) {
    ASSERT_TRUE(AddTree(t, ev('b', 80, "aaa"), 1));
  }
  ASSERT_TRUE(AddTree(t, ev('d', 80, "aaa"), 1));
  ASSERT_TRUE(AddTree(t, ev('b', 80, "aac"), 1));
  ASSERT_TRUE(AddTree(t, ev('d', 80, "aac"), 1));
  ASSERT_TRUE(AddTree(t, ev('b', 45, "aab"), 1));
  ASSERT_TRUE(AddTree(t, ev('d', 45, "aab"), 1));
  PruneTree(t);
  expect_pop(t.nodes[0].sd, 3, 0, 3, 3, "class with end 3");
  ASSERT_EQ(t.nodes[0].g.size(), 1u);  // the genotype that died out is dropped
  expect_pop(*t.nodes[0].g.find(GenotypeCounts::key_of(1)), 3, 0, 3, 3, "genotype with end 3");
  ASSERT_EQ(t.nodes.size(), 2u);  // the empty class keeps its node
  expect_pop(t.nodes[1].sd, 0, 0, 0, 0, "class with end 0");
  EXPECT_TRUE(t.nodes[1].g.empty());
}

// Windows of events, each taken into the whole-run tree at its end, give
// the whole-run tree of every event, for as long as AddWindowTree says the
// next window holds the run's counts; it says so unless the prune drops a
// count that is not 0.
TEST(AddWindowTree, GivesTheWholeRunWhileTheWindowHoldsItsCounts) {
  struct Case {
    std::vector<std::vector<rundata::last_out>> windows;
    bool carried;  // after the last window
    const char* what;
  };
  const Case cases[] = {
      {{{ev('b', 80, "aaa"), ev('b', 80, "aaa"), ev('b', 45, "aab")},
        {ev('d', 80, "aaa"), ev('b', 80, "aac"), ev('d', 45, "aab"), ev('b', 90, "aad")},
        {ev('d', 80, "aac"), ev('b', 45, "aab"), ev('d', 90, "aad")}},
       true,
       "births and deaths of the living"},
      {{{ev('b', 80, "aaa")}, {ev('d', 80, "aab"), ev('b', 80, "aaa")}},
       false,
       "a genotype below 0"},
      {{{ev('b', 80, "aaa")}, {ev('d', 80, "aab")}}, false, "a class at 0 with genotypes counted"},
      {{{ev('b', 80, "aaa"), ev('b', 80, "aab")}, {ev('d', 80, "aaa"), ev('d', 80, "aab")}},
       true,
       "a class and its genotypes at 0"},
  };
  for (const Case& c : cases) {
    SizeTree window, whole, each;
    bool carried = true;
    for (const auto& events : c.windows) {
      for (const rundata::last_out& lo : events) {
        ASSERT_TRUE(AddTree(window, lo, 1)) << c.what;
        ASSERT_TRUE(AddTree(each, lo, 1)) << c.what;
      }
      ASSERT_TRUE(carried) << c.what;
      carried = AddWindowTree(whole, window);
      PruneTree(window);
    }
    EXPECT_EQ(carried, c.carried) << c.what;
    ASSERT_EQ(whole.nodes.size(), each.nodes.size()) << c.what;
    for (const tnode& n : each.nodes) {
      const tnode& m = whole.nodes[static_cast<std::size_t>(whole.by_order.at(n.size))];
      expect_pop(m.sd, n.sd.max, n.sd.min, n.sd.beg, n.sd.end, c.what);
      ASSERT_EQ(m.g.size(), n.g.size()) << c.what;
      n.g.for_each([&](const GenotypeCounts::Entry& e) {
        const pop_dat& d = *m.g.find(e.key);
        expect_pop(d, e.d.max, e.d.min, e.d.beg, e.d.end, c.what);
      });
    }
  }
}

// The records of both blocks of a tree, in block order, after which the
// tree settles as a block leaves it, and with windows starts the next one.
std::vector<std::string> block(SizeTree& t, bool windows) {
  std::vector<std::string> out;
  for (int index = 0; index < 2; ++index) {
    ForEachRecord(Tree2Tree(t, index), [&](const gene_dat& e, const pop_dat& d) {
      out.push_back(std::to_string(index) + " " + std::to_string(e.t->size) + " " +
                    std::to_string(e.index) + " " + std::to_string(d.min) + " " +
                    std::to_string(d.max) + " " + std::to_string(d.end) + " " +
                    std::to_string(d.beg));
      return true;
    });
  }
  SettleTree(t, windows);
  if (windows) {
    PruneTree(t);
  }
  return out;
}

// Runs of events take the quick way through the nodes being counted, which
// it finds by size; AddTree takes every event the plain way. Sizes keep
// appearing, so that the nodes move while others are being counted, and
// blocks come between the runs, so that nodes leave the quick way and come
// back; a death of a size with no node stops a run.
TEST(AddTreeRun, GivesWhatAddTreeGivesEventByEvent) {
  for (const auto& [genotypes, windows] : {std::pair{1, true}, {0, true}, {1, false}}) {
    SCOPED_TRACE((genotypes == 1 ? "with labels" : "without labels") +
                 std::string(windows ? ", windows" : ", blocks of the whole run"));
    std::mt19937 random(5);
    SizeTree runs, each;
    std::vector<rundata::last_out> events;
    char lbl[4];
    for (int step = 0; step < 40000; ++step) {
      // Sizes from 40 up, the larger ones new late in the stream; labels
      // from a small set, so that genotypes die out and come back.
      const int top = 41 + step / 400;
      rundata::last_out lo =
          ev(random() % 5 < 3 ? 'b' : 'd', static_cast<std::uint16_t>(40 + random() % (top - 40)));
      if (genotypes == 1) {
        Int2Lbl(1 + static_cast<int>(random() % 30), lbl);
        std::memcpy(lo.label, lbl, sizeof lbl);
      }
      events.push_back(lo);
      if (random() % 500 != 0 && step != 39999) {
        continue;
      }
      for (const rundata::last_out& e : events) {
        AddTree(each, e, genotypes);
      }
      // The batch in runs, split where a refused death stops one.
      std::span<const rundata::last_out> rest(events);
      while (!rest.empty()) {
        const std::size_t taken = AddTreeRun(runs, rest, genotypes);
        ASSERT_LE(taken, rest.size());
        if (taken < rest.size()) {
          ASSERT_EQ(rest[taken].bd, 'd');
          ASSERT_EQ(NodeOf(runs, rest[taken].size), -1);
        }
        rest = rest.subspan(std::min(rest.size(), taken + 1));
      }
      events.clear();
      ASSERT_EQ(block(runs, windows), block(each, windows)) << "block at event " << step;
    }
    EXPECT_GT(runs.nodes.size(), 50u);
  }
}

TEST(AddFragTree, LoadsAHeaderPopulation) {
  SizeTree t;
  AddFragTree(t, 80, "aaa", 3, 1);
  AddFragTree(t, 80, "aac", 2, 1);
  expect_pop(t.nodes[0].sd, 5, 0, 5, 5, "class of two genotypes");
  expect_pop(*t.nodes[0].g.find(GenotypeCounts::key_of(3)), 2, 0, 2, 2, "aac");
  AddFragTree(t, 100000, "---", 4, 0);  // sizes past 16 bits still find their node
  AddFragTree(t, 100000, "---", 1, 0);
  EXPECT_EQ(t.nodes[1].sd.end, 5);
  ZeroTree(t);
  expect_pop(t.nodes[0].sd, 5, 0, 5, 0, "zeroed");
  EXPECT_EQ(t.nodes[0].g.find(GenotypeCounts::key_of(1))->end, 0);
}

TEST(OutFragTree, WritesNodeThenLargerThenSmallerSizes) {
  // Sizes appear in the order 80, 45, 100, 60, 90, 120: root 80, left 45
  // with right child 60, right 100 with children 90 and 120.
  SizeTree t;
  for (std::uint16_t size : {80, 45, 100, 60, 90, 120}) {
    ASSERT_TRUE(AddTree(t, ev('b', size), 0));
  }
  ASSERT_TRUE(AddTree(t, ev('d', 90), 0));  // count 0: no line
  int num = 0;
  CountTTree(t, num, 0);
  EXPECT_EQ(num, 5);
  EXPECT_EQ(frag_lines(t, 0), "0080--- 1\n0100--- 1\n0120--- 1\n0045--- 1\n0060--- 1\n");

  SizeTree g;
  ASSERT_TRUE(AddTree(g, ev('b', 80, "aac"), 1));
  ASSERT_TRUE(AddTree(g, ev('b', 80, "aaa"), 1));
  ASSERT_TRUE(AddTree(g, ev('b', 80, "aaa"), 1));
  ASSERT_TRUE(AddTree(g, ev('b', 1234, "zzz"), 1));
  ASSERT_TRUE(AddTree(g, ev('b', 80, "aab"), 1));
  ASSERT_TRUE(AddTree(g, ev('d', 80, "aab"), 1));
  num = 0;
  CountTTree(g, num, 1);
  EXPECT_EQ(num, 3);
  EXPECT_EQ(frag_lines(g, 1), "0080aaa 2\n0080aac 1\n1234zzz 1\n");
}

TEST(AddFragTree, AHeaderOfIncreasingSizesLoadsWithoutWalkingTheChain) {
  // Sizes in increasing order make the classic tree one chain to the
  // right; linking each new size by walking it took minutes for this many.
  // The sizes cross the 16-bit range, which is indexed apart.
  SizeTree t;
  constexpr long kFirst = 60000;
  constexpr long kSizes = 150000;
  for (long size = kFirst; size < kFirst + kSizes; ++size) {
    AddFragTree(t, size, "---", 1, 0);
  }
  AddFragTree(t, kFirst + 7, "---", 2, 0);  // a size met again adds to its node
  ASSERT_EQ(t.nodes.size(), static_cast<std::size_t>(kSizes));
  EXPECT_EQ(t.nodes[7].sd.end, 3);
  std::string lines = frag_lines(t, 0);
  EXPECT_EQ(lines.substr(0, 22), "60000--- 1\n60001--- 1\n");
  EXPECT_EQ(lines.substr(lines.size() - 12), "209999--- 1\n");
  EXPECT_EQ(std::count(lines.begin(), lines.end(), '\n'), kSizes);
}

TEST(AddTree, MemoryFollowsTheGenotypesSeenNotTheirLabels) {
  // A new size per event, all of the last label: one entry per node, not
  // an array as long as the label number.
  SizeTree t;
  for (std::uint16_t size = 1; size <= 4000; ++size) {
    ASSERT_TRUE(AddTree(t, ev('b', size, "zzz"), 1));
  }
  for (const tnode& n : t.nodes) {
    ASSERT_EQ(n.g.size(), 1u) << n.size;
  }
  // Many genotypes of one size, in an order that is not the labels':
  // every one is found, and output lists them by label.
  SizeTree many;
  char lbl[4];
  for (int k = 0; k < 17576; ++k) {
    Int2Lbl(1 + (k * 7919) % 17576, lbl);
    ASSERT_TRUE(AddTree(many, ev('b', 80, lbl), 1));
  }
  ASSERT_EQ(many.nodes[0].g.size(), 17576u);
  std::int32_t last = 0;
  for (const GenotypeCounts::Entry* e : many.nodes[0].g.in_order()) {
    ASSERT_GT(e->label(), last);
    last = e->label();
    ASSERT_EQ(e->d.end, 1) << e->label();
  }
  EXPECT_EQ(last, 17576);
}

TEST(AddTree, ACountLeavingThe32BitRangeIsFatal) {
  // Counts of size 80 are set at the edges of the range; the event then
  // takes the class's or the genotype's count past it, one at a time and
  // inside a run, where the fast loop takes it.
  struct Case {
    char bd;
    std::int32_t class_end;
    std::int32_t genotype_end;
    const char* message;
  };
  const Case cases[] = {
      {'b', INT32_MAX, 0, kCountPastMax},
      {'b', 5, INT32_MAX, kCountPastMax},
      {'d', INT32_MIN, 0, kCountPastMin},
      {'d', 0, INT32_MIN, kCountPastMin},
  };
  for (const Case& c : cases) {
    for (bool in_run : {false, true}) {
      SCOPED_TRACE(std::string(1, c.bd) + " " + std::to_string(c.class_end) + " " +
                   std::to_string(c.genotype_end) + (in_run ? " in a run" : ""));
      SizeTree t;
      ASSERT_TRUE(AddTree(t, ev('b', 80, "aaa"), 1));
      ASSERT_TRUE(AddTree(t, ev('b', 45, "aaa"), 1));
      t.nodes[0].sd.end = c.class_end;
      t.nodes[0].g.find(GenotypeCounts::key_of(1))->end = c.genotype_end;
      t.count_bound = INT32_MAX;  // what the counts set by hand reach
      const rundata::last_out run[] = {ev('b', 45, "aaa"), ev(c.bd, 80, "aaa"), ev('b', 45, "aaa")};
      try {
        if (in_run) {
          AddTreeRun(t, run, 1);
        } else {
          AddTree(t, run[1], 1);
        }
        ADD_FAILURE() << "no error";
      } catch (const TreeError& e) {
        EXPECT_STREQ(e.message, c.message);
      }
    }
  }
  // Up to the edge is still in the range.
  SizeTree t;
  ASSERT_TRUE(AddFragTree(t, 80, "aaa", INT32_MAX - 1, 1));
  ASSERT_TRUE(AddTree(t, ev('b', 80, "aaa"), 1));
  EXPECT_EQ(t.nodes[0].sd.max, INT32_MAX);
}

TEST(AddFragTree, ASizeTotalPastTheRangeIsRefusedAndChangesNothing) {
  SizeTree t;
  ASSERT_TRUE(AddFragTree(t, 80, "aaa", 2000000000, 1));
  ASSERT_TRUE(AddFragTree(t, 80, "aab", 147483647, 1));
  EXPECT_EQ(t.nodes[0].sd.end, INT32_MAX);
  EXPECT_FALSE(AddFragTree(t, 80, "aac", 1, 1));
  EXPECT_EQ(t.nodes[0].sd.end, INT32_MAX);
  EXPECT_EQ(t.nodes[0].g.find(GenotypeCounts::key_of(3)), nullptr);
  // After ZeroTree the class's max and beg keep the last header's counts,
  // and the next header adds to them.
  ZeroTree(t);
  EXPECT_FALSE(AddFragTree(t, 80, "aaa", 1, 1));
  EXPECT_EQ(t.nodes[0].sd.end, 0);
  EXPECT_EQ(t.nodes[0].g.find(GenotypeCounts::key_of(1))->end, 0);
}

}  // namespace
}  // namespace summary
