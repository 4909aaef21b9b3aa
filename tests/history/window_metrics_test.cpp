// What a replay asking at every window leans on: the tracker's set of the
// genotypes alive, and tree metrics whose scratch is kept from one call to
// the next. Both against plain recounts over random events and sets.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <random>
#include <set>
#include <string>
#include <vector>

#include "history/run_tracker.h"
#include "history/tree_metrics.h"

namespace {

TEST(RunTrackerAlive, IsTheGenotypesWithLivingCreatures) {
  std::mt19937 random(7);
  history::RunTracker t;
  auto check = [&](int step) {
    std::set<int> alive(t.alive().begin(), t.alive().end());
    ASSERT_EQ(alive.size(), t.alive().size()) << "twice in the set, at step " << step;
    std::set<int> counted;
    for (std::size_t i = 0; i < t.genotypes().size(); ++i) {
      if (t.genotypes()[i].count > 0) {
        counted.insert(static_cast<int>(i));
      }
    }
    ASSERT_EQ(alive, counted) << "at step " << step;
  };
  for (int step = 0; step < 5000; ++step) {
    rundata::last_out e;
    e.size = static_cast<std::uint16_t>(40 + random() % 3);
    std::strcpy(e.label, random() % 2 ? "aaa" : "aab");
    e.label[2] = static_cast<char>('a' + random() % 4);
    e.bd = random() % 5 < 3 ? 'b' : 'd';  // deaths of the absent go below 0
    e.time = static_cast<std::uint32_t>(step);
    t.event(e);
    if (step % 1000 == 999) {
      // A fragment header: every count starts again from its lines.
      t.begin_population(static_cast<std::uint64_t>(step));
      rundata::PopulationLine p{41, "aac", 3};
      t.population(p, static_cast<std::uint64_t>(step));
    }
    check(step);
  }
}

TEST(TreeMetricsScratch, KeptBetweenCallsGivesThePairwiseRecount) {
  std::mt19937 random(11);
  std::vector<history::NodeInput> inputs;
  for (int i = 0; i < 300; ++i) {
    history::NodeInput in;
    in.genotype = "0080" + std::to_string(1000 + i);
    // Three trees, and parents among the earlier nodes.
    if (i >= 3) {
      in.parent = "0080" + std::to_string(1000 + random() % i);
    }
    in.origin_time = static_cast<std::uint64_t>(i) * 1000 + random() % 900;
    inputs.push_back(in);
  }
  const history::Phylogeny tree = history::build_phylogeny(inputs);
  history::MetricsScratch scratch;
  for (int round = 0; round < 200; ++round) {
    std::vector<int> set;
    for (int k = static_cast<int>(random() % 12); k-- > 0;) {
      set.push_back(static_cast<int>(random() % 300));
      if (k % 4 == 0) {
        set.push_back(set.back());  // a repeat counts once
      }
    }
    SCOPED_TRACE(testing::Message() << "round " << round);
    const history::TreeMetrics kept = history::tree_metrics(tree, set, scratch);
    const history::TreeMetrics fresh = history::tree_metrics(tree, set);
    std::vector<int> members(set);
    std::sort(members.begin(), members.end());
    members.erase(std::unique(members.begin(), members.end()), members.end());
    ASSERT_EQ(kept.taxa, static_cast<int>(members.size()));
    // The edges on some member's path to its root, and every pair's distance.
    std::set<int> edges;
    for (int v : members) {
      for (int a = v; tree.node(a).parent >= 0; a = tree.node(a).parent) {
        edges.insert(a);
      }
    }
    double pd = 0;
    for (int v : edges) {
      pd += static_cast<double>(tree.node(v).branch) / 1e6;
    }
    double sum = 0;
    int pairs = 0;
    for (std::size_t i = 0; i < members.size(); ++i) {
      for (std::size_t j = i + 1; j < members.size(); ++j) {
        if (auto d = history::patristic_distance(tree, members[i], members[j])) {
          sum += static_cast<double>(*d) / 1e6;
          ++pairs;
        }
      }
    }
    EXPECT_NEAR(kept.pd, pd, 1e-9);
    EXPECT_EQ(kept.mpd.has_value(), pairs > 0);
    if (pairs > 0) {
      EXPECT_NEAR(*kept.mpd, sum / pairs, 1e-9);
    }
    EXPECT_EQ(kept.pd, fresh.pd);
    EXPECT_EQ(kept.mpd, fresh.mpd);
    EXPECT_EQ(kept.mrca_time, fresh.mrca_time);
    EXPECT_EQ(kept.depth_mean, fresh.depth_mean);
  }
}

}  // namespace
