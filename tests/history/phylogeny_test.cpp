// The builder on small hand-made link sets, the distances and metrics on a
// tree whose numbers are worked out by hand, and the Newick text.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "history/newick.h"
#include "history/phylogeny.h"
#include "history/tree_metrics.h"

namespace {

using history::NodeInput;

// Output follows the order of ids, so comparing it with an expected list checks the order as well
// as the members.
std::vector<std::string> names(const history::Phylogeny& t, std::span<const int> ids) {
  std::vector<std::string> out;
  for (int id : ids) {
    out.push_back(t.node(id).genotype);
  }
  return out;
}

// Gives "" for a root, the same spelling the inputs and the expected parents use. The genotype
// must be in the tree: find answers -1 for an unknown name, and that goes straight into node.
std::string parent_of(const history::Phylogeny& t, const std::string& genotype) {
  const int p = t.node(t.find(genotype)).parent;
  return p < 0 ? "" : t.node(p).genotype;
}

TEST(BuildPhylogeny, OrdersByOriginAndMakesUnsavedParentsRootsAtTheirEarliestChild) {
  // Each input is genotype, parent and origin time, deliberately out of order. 0045zzz appears
  // only as a parent, so six inputs make seven nodes.
  const std::vector<NodeInput> in{{"0080aab", "0080aaa", 300}, {"0080aaa", "", 0},
                                  {"0045aaa", "0080aaa", 100}, {"0045aac", "0045zzz", 500},
                                  {"0045aad", "0045zzz", 400}, {"0044aaa", "0080aaa", 100}};
  const history::Phylogeny t = history::build_phylogeny(in);
  EXPECT_TRUE(t.warnings().empty());
  ASSERT_EQ(t.size(), 7);
  // Ties at 100 by name; the unsaved 0045zzz takes 400 and sorts before its child.
  std::vector<int> all(7);
  // Ids 0 to 6 in turn list the nodes in the order the builder numbered them.
  for (int k = 0; k < 7; ++k) {
    all[static_cast<std::size_t>(k)] = k;
  }
  // At 400 the name decides too: 0045aad comes before 0045zzz, its own parent. A lower id
  // therefore does not prove that a node is nearer the root.
  EXPECT_EQ(names(t, all), (std::vector<std::string>{"0080aaa", "0044aaa", "0045aaa", "0080aab",
                                                     "0045aad", "0045zzz", "0045aac"}));
  const history::PhyloNode& u = t.node(t.find("0045zzz"));
  EXPECT_FALSE(u.saved);
  // No input stands behind this node, so it has no record; its size and label can only come from
  // its name, 0045 and zzz.
  EXPECT_EQ(u.record, -1);
  EXPECT_EQ(u.parent, -1);
  EXPECT_EQ(u.origin_time, 400u);
  EXPECT_EQ(u.size, 45);
  EXPECT_EQ(u.label, "zzz");
  // A branch is the child's origin less its parent's. The parent took the time of its earliest
  // child, so 0045aad gets 400 - 400 = 0 and 0045aac 500 - 400 = 100.
  EXPECT_EQ(t.node(t.find("0045aad")).branch, 0u);
  EXPECT_EQ(t.node(t.find("0045aac")).branch, 100u);
  EXPECT_EQ(t.node(t.find("0080aab")).branch, 300u);
  // The record is the position in the input, not the node's id: 0080aab was given first but is
  // node 3.
  EXPECT_EQ(t.node(t.find("0080aab")).record, 0);
  EXPECT_EQ(names(t, t.roots()), (std::vector<std::string>{"0080aaa", "0045zzz"}));
  EXPECT_EQ(names(t, t.children(t.find("0080aaa"))),
            (std::vector<std::string>{"0044aaa", "0045aaa", "0080aab"}));
  EXPECT_EQ(t.root_of(t.find("0045aac")), t.find("0045zzz"));
  EXPECT_EQ(t.find("0099aaa"), -1);
}

TEST(BuildPhylogeny, MendsCyclesDuplicatesAndChildrenOlderThanTheirParents) {
  struct Case {
    const char* what;
    std::vector<NodeInput> in;
    std::vector<std::pair<std::string, std::string>> parents;  // genotype, parent after mending
    // The exact texts, in order; the whole list is compared, so an extra warning fails as much as
    // a missing one.
    std::vector<std::string> warnings;
  };
  // In the first case the times are 10, 20 and 30 for aaa, aab and aac. Cutting the link above
  // aaa, the oldest, leaves the chain aaa, aab, aac with no negative branch. In the duplicate case
  // the second 0045aab has no parent, so finding 0045aaa as its parent shows which entry won.
  const Case cases[] = {
      {"a cycle of three: its oldest member becomes a root",
       {{"0045aab", "0045aaa", 20}, {"0045aaa", "0045aac", 10}, {"0045aac", "0045aab", 30}},
       {{"0045aaa", ""}, {"0045aab", "0045aaa"}, {"0045aac", "0045aab"}},
       {"parent links form a cycle: the link from 0045aaa to its parent 0045aac is dropped, "
        "0045aaa becomes a root"}},
      {"its own parent",
       {{"0045aaa", "0045aaa", 5}},
       {{"0045aaa", ""}},
       {"parent links form a cycle: the link from 0045aaa to its parent 0045aaa is dropped, "
        "0045aaa becomes a root"}},
      {"a cycle below a tree hangs from nothing; the tree above stays",
       {{"0080aaa", "", 0},
        {"0045aaa", "0045aab", 10},
        {"0045aab", "0045aaa", 20},
        {"0045aac", "0045aab", 30}},
       {{"0080aaa", ""}, {"0045aaa", ""}, {"0045aab", "0045aaa"}, {"0045aac", "0045aab"}},
       {"parent links form a cycle: the link from 0045aaa to its parent 0045aab is dropped, "
        "0045aaa becomes a root"}},
      {"a name twice: the first counts",
       {{"0045aaa", "", 10}, {"0045aab", "0045aaa", 20}, {"0045aab", "", 5}},
       {{"0045aaa", ""}, {"0045aab", "0045aaa"}},
       {"genotype 0045aab is given twice: the first counts"}},
      {"a child older than its parent",
       {{"0080aaa", "", 50}, {"0045aaa", "0080aaa", 20}},
       {{"0080aaa", ""}, {"0045aaa", "0080aaa"}},
       {"0045aaa originated before its parent 0080aaa: its branch has length 0"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const history::Phylogeny t = history::build_phylogeny(c.in);
    EXPECT_EQ(t.warnings(), c.warnings);
    for (const auto& [genotype, parent] : c.parents) {
      EXPECT_EQ(parent_of(t, genotype), parent) << genotype;
    }
    // Holds for every child because the parent's origin is at least 0. An unsigned 20 - 50 that
    // wrapped round would give a huge branch and fail here.
    for (const history::PhyloNode& n : t.nodes()) {
      if (n.parent >= 0) {
        EXPECT_LE(n.branch, n.origin_time) << n.genotype;
      }
    }
  }
  // The loop's bound would also accept a branch of 20 for this child, so the exact 0 is checked
  // apart.
  const history::Phylogeny older = history::build_phylogeny(
      std::vector<NodeInput>{{"0080aaa", "", 50}, {"0045aaa", "0080aaa", 20}});
  EXPECT_EQ(older.node(older.find("0045aaa")).branch, 0u);
}

// With one child a node, the depth equals the number of nodes, and a walk that called itself for
// each level would need 100000 nested calls.
TEST(BuildPhylogeny, AChainAsLongAsTheGenebankNeedsNoRecursion) {
  std::vector<NodeInput> in;
  const int n = 100000;
  // The names run 10aaa, 11aaa and so on without repeats, and the times rise by 1000, so node k
  // gets id k. The checks below use 0 and n - 1 as ids on that ground.
  for (int k = 0; k < n; ++k) {
    in.push_back({"1" + std::to_string(k) + "aaa",
                  k == 0 ? "" : "1" + std::to_string(k - 1) + "aaa",
                  static_cast<std::uint64_t>(k) * 1000});
  }
  const history::Phylogeny t = history::build_phylogeny(in);
  ASSERT_EQ(t.roots().size(), 1u);
  EXPECT_EQ(t.node(n - 1).depth, n - 1);
  // Children come before their parents in this order, so the tip is first and the root last.
  EXPECT_EQ(t.children_first().front(), n - 1);
  EXPECT_EQ(t.children_first().back(), 0);
  const std::string text = history::newick_tree(t, 0);
  // A node opens a parenthesis only if it has children, which leaves out just the tip.
  EXPECT_EQ(std::count(text.begin(), text.end(), '('), n - 1);
  // The tip's path to the root already covers all n - 1 edges of 0.001 million. The comparison is
  // exact, and adding 0.001 that many times could round to another double.
  const int both[] = {0, n - 1};
  EXPECT_EQ(history::tree_metrics(t, both).pd, (n - 1) * 0.001);
}

// The tree of the metrics tests, lengths in millions:
//
//   r (0) ── a (+2) ── c (+1)
//        │          └─ d (+3)
//        └─ b (+4)
//   s (10) ── e (+5)            (a second tree)
history::Phylogeny worked_tree() {
  // The inputs take origin times, not branch lengths: c is given 3 because its parent a starts at
  // 2 and the branch is 1.
  const std::uint64_t m = 1000000;
  return history::build_phylogeny(std::vector<NodeInput>{{"0001r", "", 0},
                                                         {"0001a", "0001r", 2 * m},
                                                         {"0001b", "0001r", 4 * m},
                                                         {"0001c", "0001a", 3 * m},
                                                         {"0001d", "0001a", 5 * m},
                                                         {"0001s", "", 10 * m},
                                                         {"0001e", "0001s", 15 * m}});
}

TEST(TreeMetrics, DistancesAndMetricsOfAWorkedTree) {
  const history::Phylogeny t = worked_tree();
  auto id = [&](const char* name) { return t.find(std::string("0001") + name); };
  EXPECT_EQ(history::mrca(t, id("c"), id("d")), id("a"));
  EXPECT_EQ(history::mrca(t, id("c"), id("b")), id("r"));
  // A node counts as its own ancestor, so a pair on one line of descent meets at the older of the
  // two.
  EXPECT_EQ(history::mrca(t, id("a"), id("c")), id("a"));
  EXPECT_EQ(history::mrca(t, id("c"), id("e")), -1);
  EXPECT_EQ(history::patristic_distance(t, id("c"), id("d")), 4000000u);
  EXPECT_EQ(history::patristic_distance(t, id("c"), id("b")), 7000000u);
  EXPECT_EQ(history::patristic_distance(t, id("c"), id("c")), 0u);
  // Tests for an empty optional, not for zero: nodes in separate trees have no distance, while a
  // node's distance to itself is a real 0.
  EXPECT_FALSE(history::patristic_distance(t, id("c"), id("e")));

  // pd and mpd are in millions, mrca_time in single units. pd includes the way up to the root: c
  // and d give 1 + 3 + 2 = 6.
  struct Case {
    std::vector<const char*> set;
    int taxa;
    double pd;
    std::optional<double> mpd;
    std::optional<std::uint64_t> mrca_time;
    // Depth counts edges, not time: c and d lie at 2 and b at 1, hence 5/3.
    std::optional<double> depth_mean;
  };
  const Case cases[] = {
      // c-d 4, c-b 7, d-b 9: mean 20/3; the subtree holds a, b, c, d: 2+4+1+3.
      {{"c", "d", "b"}, 3, 10, 20.0 / 3, 0, 5.0 / 3},
      {{"c", "d"}, 2, 6, 4, 2000000, 2},
      // An ancestor alive with its descendant: a-c 1.
      {{"a", "c", "a"}, 2, 3, 1, 2000000, 1.5},
      // Across trees: pairs only within a tree (c-d 4), no common ancestor.
      {{"c", "d", "e"}, 3, 11, 4, std::nullopt, 5.0 / 3},
      {{"e"}, 1, 5, std::nullopt, 15000000, 1},
      {{}, 0, 0, std::nullopt, std::nullopt, std::nullopt},
  };
  for (const Case& c : cases) {
    std::vector<int> ids;
    std::string shown;
    for (const char* n : c.set) {
      ids.push_back(id(n));
      shown += n;
    }
    SCOPED_TRACE(shown);
    const history::TreeMetrics m = history::tree_metrics(t, ids);
    EXPECT_EQ(m.taxa, c.taxa);
    EXPECT_DOUBLE_EQ(m.pd, c.pd);
    // Both sides must agree on having a value before either is dereferenced below.
    ASSERT_EQ(m.mpd.has_value(), c.mpd.has_value());
    if (c.mpd) {
      EXPECT_DOUBLE_EQ(*m.mpd, *c.mpd);
    }
    EXPECT_EQ(m.mrca_time, c.mrca_time);
    ASSERT_EQ(m.depth_mean.has_value(), c.depth_mean.has_value());
    if (c.depth_mean) {
      EXPECT_DOUBLE_EQ(*m.depth_mean, *c.depth_mean);
    }
  }
}

TEST(Newick, OneTreePerRootWithExactLengthsAndQuotedOddNames) {
  const history::Phylogeny t = worked_tree();
  // Children stand in parentheses before their parent's name; the root has no branch, so no length
  // follows it.
  EXPECT_EQ(history::newick_tree(t, t.find("0001r")), "((0001c:1,0001d:3)0001a:2,0001b:4)0001r;\n");
  EXPECT_EQ(history::newick_tree(t, t.find("0001s")), "(0001e:5)0001s;\n");
  // Up to six decimals, with trailing zeros dropped only after the point: 1500000 becomes 1.5, but
  // 120 keeps its zero.
  const std::pair<std::uint64_t, const char*> lengths[] = {
      {0, "0"}, {7, "0.000007"}, {1500000, "1.5"}, {9072607, "9.072607"}, {120000000, "120"}};
  for (const auto& [n, text] : lengths) {
    EXPECT_EQ(history::millions_text(n), text);
  }
  EXPECT_EQ(history::newick_name("0045aaa"), "0045aaa");
  EXPECT_EQ(history::newick_name("0045a b"), "'0045a b'");
  // A quote inside a quoted name is doubled, so a reader does not take it for the end.
  EXPECT_EQ(history::newick_name("0045a'_"), "'0045a''_'");
  EXPECT_EQ(history::newick_name(""), "''");
}

}  // namespace
