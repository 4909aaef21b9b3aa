// The Muller layout on a tree worked out by hand: which genotypes get a
// band, where each lies, and where the rest goes.
#include "plots/muller_layout.h"

#include <gtest/gtest.h>

namespace plots {
namespace {

// A(0) holds B(1), which holds C(2), and D(3), which holds E(4); F(5) is a
// tree of its own; 6 and 7 are each other's parent.
const std::vector<int> kParent = {-1, 0, 1, 0, 3, -1, 7, 6};

std::vector<MullerPoint> points() {
  return {
      {10, {{0, 10}}},
      // Three creatures of no node.
      {20, {{0, 4}, {1, 6}, {2, 4}, {3, 2}, {4, 1}, {5, 1}, {6, 1}}},
      {0, {}},
  };
}

TEST(MullerLayout, SmallGenotypesGoIntoTheirNearestDrawnAncestor) {
  MullerLayout m = muller_layout(kParent, points(), 0.1);
  EXPECT_EQ(m.node, (std::vector<int>{0, 1, 2, 3}));
  EXPECT_EQ(m.parent, (std::vector<int>{-1, 0, 1, 0}));
  EXPECT_EQ(m.depth, (std::vector<int>{0, 1, 2, 1}));
  EXPECT_EQ(m.clade, (std::vector<int>{-1, 0, 0, 1}));
  EXPECT_EQ(m.clades, 2);
  // E is merged into D; F's tree stays under 0.1 and the cycle reaches no
  // root: both go to the grey band.
  EXPECT_EQ(m.band_of, (std::vector<int>{0, 1, 2, 3, 3, -1, -1, -1}));
  EXPECT_EQ(m.count[3], (std::vector<std::int64_t>{0, 3, 0}));
}

TEST(MullerLayout, EachBandHoldsItsOwnShareCentredAroundItsChildren) {
  MullerLayout m = muller_layout(kParent, points(), 0.1);
  struct Case {
    int band;
    double own, lower, upper;
  } cases[] = {
      {0, 0.20, 0.00, 0.85},  // A: its own 0.2 halved below and above B and D
      {1, 0.30, 0.10, 0.60},  // B: C in its middle
      {2, 0.20, 0.25, 0.45},
      {3, 0.15, 0.60, 0.75},  // D with E's creature: 3 of 20
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "band " << c.band);
    EXPECT_DOUBLE_EQ(m.own[c.band][1], c.own);
    EXPECT_DOUBLE_EQ(m.lower[c.band][1], c.lower);
    EXPECT_DOUBLE_EQ(m.upper[c.band][1], c.upper);
  }
  EXPECT_DOUBLE_EQ(m.other_lower[1], 0.85);
  EXPECT_DOUBLE_EQ(m.other_upper[1], 1);
  // The first point: A alone fills the page, its children have no height.
  EXPECT_DOUBLE_EQ(m.upper[0][0], 1);
  EXPECT_DOUBLE_EQ(m.lower[1][0], 0.5);
  EXPECT_DOUBLE_EQ(m.upper[1][0], 0.5);
  EXPECT_DOUBLE_EQ(m.other_upper[0], 1);
  // Nobody alive: everything is empty, nothing divides by zero.
  for (std::size_t b = 0; b < m.node.size(); ++b) {
    EXPECT_EQ(m.upper[b][2], 0);
  }
  EXPECT_EQ(m.other_upper[2], 0);
}

TEST(MullerLayout, AThresholdOfZeroDrawsEveryReachableNode) {
  MullerLayout m = muller_layout(kParent, points(), 0);
  EXPECT_EQ(m.node, (std::vector<int>{0, 1, 2, 3, 4, 5}));
  EXPECT_EQ(m.clade, (std::vector<int>{-1, 0, 0, 1, 1, -1}));
  // F's tree lies above A's, the grey band above both.
  EXPECT_DOUBLE_EQ(m.lower[5][1], 0.85);
  EXPECT_DOUBLE_EQ(m.upper[5][1], 0.9);
  EXPECT_DOUBLE_EQ(m.other_lower[1], 0.9);
}

}  // namespace
}  // namespace plots
