// The population model on its own, pushed where the demo run seldom goes:
// a size whose 17,576 labels are all used up.
#include <gtest/gtest.h>

#include <map>
#include <set>

#include "demo/model.h"

namespace demo {
namespace {

TEST(Model, ReusesLabelsOfExtinctGenotypesOnlyOnceASizeHasNoneLeft) {
  ModelParams params;
  params.point_rate = 0.95;  // nearly every daughter a new genotype of size 80
  params.indel_rate = params.segment_rate = params.key_rate = params.parasite_rate = 0;
  params.save_min_alive = 1 << 30;  // nothing saved, so nothing keeps its label
  Model model(params, 11);
  std::map<int, long> alive;  // by label, all of size 80
  std::set<int> gone;         // labels whose genotype died out
  int highest = 0;
  bool reused = false;
  for (int i = 0; i < 120000; ++i) {
    Event e = model.next();
    ASSERT_EQ(e.size, 80);
    ASSERT_GE(e.label, 1);
    ASSERT_LE(e.label, Model::kLabels);
    if (e.bd == 'b') {
      if (alive[e.label]++ == 0 && gone.count(e.label)) {
        ASSERT_EQ(highest, Model::kLabels) << "label " << e.label << " reused at event " << i;
        reused = true;
        gone.erase(e.label);
      }
      highest = std::max<int>(highest, e.label);
    } else {
      ASSERT_GT(alive[e.label], 0) << "death of label " << e.label << " at event " << i;
      if (--alive[e.label] == 0) {
        gone.insert(e.label);
      }
    }
  }
  EXPECT_EQ(highest, Model::kLabels);
  EXPECT_TRUE(reused);
}

// A tiny memory and a mutant in nearly every birth: now and then a daughter
// mutates back to the genome of a genotype that the death before her birth
// removes. Every event must still
// name a genotype consistently.
TEST(Model, EventsStayConsistentWhenAMutantsTwinDiesBeforeItsBirth) {
  ModelParams params;
  params.memory = 400;  // five ancestors
  params.point_rate = 0.9;
  params.save_min_alive = 1 << 30;
  Model model(params, 5);
  std::map<std::pair<int, int>, long> alive;  // by size and label
  long used = 0;
  for (int i = 0; i < 100000; ++i) {
    Event e = model.next();
    long& n = alive[{e.size, e.label}];
    if (e.bd == 'b') {
      ++n;
      used += e.size;
    } else {
      ASSERT_GT(n, 0) << "death of " << e.size << label_text(e.label) << " at event " << i;
      --n;
      used -= e.size;
    }
    ASSERT_LE(used, params.memory) << i;
  }
  DiversitySample s = model.diversity();
  long living = 0, genotypes = 0;
  for (const auto& [g, n] : alive) {
    living += n;
    genotypes += n > 0;
  }
  EXPECT_EQ(s.num_cell, living);
  EXPECT_EQ(s.num_geno, genotypes);
}

}  // namespace
}  // namespace demo
