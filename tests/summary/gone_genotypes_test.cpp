// The store of gone genotypes against a map of the same genotypes: batches
// added below, among and above those there, labels taken back, counts kept
// apart, labels at the edges of the words of bits.
#include "summary/gone_genotypes.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <iterator>
#include <map>
#include <random>
#include <vector>

namespace summary {
namespace {

std::map<std::uint32_t, std::int32_t> contents(const GoneGenotypes& g) {
  std::map<std::uint32_t, std::int32_t> out;
  std::uint32_t last = 0;
  bool first = true;
  g.for_each([&](std::uint32_t label, std::int32_t max) {
    EXPECT_TRUE(first || label > last) << "out of order at " << label;
    first = false;
    last = label;
    out[label] = max;
  });
  return out;
}

TEST(GoneGenotypes, ABatchWordsBeyondTheLastLabelFindsItsCounts) {
  GoneGenotypes g;
  g.add({{10, 1}});
  g.add({{300, 2}, {301, 3}});
  EXPECT_EQ(g.max_of(10), 1);
  EXPECT_EQ(g.max_of(300), 2);
  EXPECT_EQ(g.max_of(301), 3);
  EXPECT_EQ(g.take(301), 3);
  EXPECT_EQ(g.max_of(300), 2);
}

TEST(GoneGenotypes, HoldsWhatAMapHolds) {
  std::mt19937 random(5);
  GoneGenotypes g;
  std::map<std::uint32_t, std::int32_t> model;
  const std::int32_t counts[] = {1, 2, 254, GoneGenotypes::kBigMax, 256, 100000, INT32_MAX};
  for (int round = 0; round < 400; ++round) {
    // A batch of new labels: mostly just above those here, some anywhere,
    // now and then the edges 0, 63, 64 and 17,576; and every fourth batch
    // all of it some words of bits beyond the last label.
    std::vector<GoneGenotypes::Gone> fresh;
    const bool ahead = round % 4 == 3;
    const std::uint32_t top =
        (model.empty() ? 0 : model.rbegin()->first) + (ahead ? 100 + random() % 400 : 0);
    for (int k = 0; k < 1 + static_cast<int>(random() % 40); ++k) {
      std::uint32_t label = 0;
      switch (ahead ? 7 : random() % 8) {
        case 0:
          label = random() % 17577;
          break;
        case 1: {
          const std::uint32_t edges[] = {0, 63, 64, 127, 128, 17576};
          label = edges[random() % 6];
          break;
        }
        default:
          label = std::min<std::uint32_t>(17576, top + 1 + random() % 60);
      }
      const bool taken = model.count(label) != 0 ||
                         std::any_of(fresh.begin(), fresh.end(),
                                     [&](const GoneGenotypes::Gone& x) { return x.first == label; });
      if (!taken) {
        fresh.emplace_back(static_cast<std::uint16_t>(label), counts[random() % 7]);
      }
    }
    std::sort(fresh.begin(), fresh.end());
    g.add(fresh);
    for (const auto& [label, max] : fresh) {
      model[label] = max;
    }
    // Some labels come back.
    for (int k = 0; k < static_cast<int>(random() % 10); ++k) {
      std::uint32_t label = random() % 17577;
      if (!model.empty() && random() % 2 == 0) {
        auto at = model.begin();
        std::advance(at, static_cast<long>(random() % model.size()));
        label = at->first;
      }
      auto it = model.find(label);
      EXPECT_EQ(g.take(label), it == model.end() ? 0 : it->second) << label;
      if (it != model.end()) {
        model.erase(it);
      }
    }
    ASSERT_EQ(g.size(), model.size()) << "round " << round;
    for (const auto& [label, max] : model) {
      ASSERT_EQ(g.max_of(label), max) << "label " << label << ", round " << round;
    }
  }
  EXPECT_EQ(contents(g), model);
  g.clear();
  EXPECT_TRUE(g.empty());
  EXPECT_EQ(g.take(17576), 0);
}

}  // namespace
}  // namespace summary
