// The class palette told apart: any two of its hues (and the grey band's)
// at least 20 apart in CIE76, and no two of the classes a figure draws,
// up to the most --top allows, in one colour and one style.
#include "plots/palette.h"

#include <gtest/gtest.h>

#include <set>
#include <tuple>

#include "plots/abundance_plot.h"

namespace plots {
namespace {

TEST(Palette, DeltaEIsTheDistanceInLab) {
  EXPECT_NEAR(delta_e({0, 0, 0}, {1, 1, 1}), 100, 0.01);  // black to white: L* 0 to 100
  Lab red = to_lab({1, 0, 0});                            // sRGB red, as published
  EXPECT_NEAR(red.l, 53.24, 0.05);
  EXPECT_NEAR(red.a, 80.09, 0.05);
  EXPECT_NEAR(red.b, 67.20, 0.05);
}

TEST(Palette, AnyTwoHuesAreAtLeastTwentyApart) {
  std::vector<Rgb> hues;
  for (int n = 0; n < kClassHues; ++n) {
    hues.push_back(class_colour(n));
  }
  hues.push_back(other_colour());
  ASSERT_GE(kClassHues, 12);
  for (std::size_t i = 0; i < hues.size(); ++i) {
    // Apart from the page and the ink too, so that each shows.
    EXPECT_GE(delta_e(hues[i], {1, 1, 1}), 20) << i;
    EXPECT_GE(delta_e(hues[i], ink_colour()), 20) << i;
    for (std::size_t j = i + 1; j < hues.size(); ++j) {
      EXPECT_GE(delta_e(hues[i], hues[j]), 20) << i << " and " << j;
    }
  }
}

TEST(Palette, NoTwoDrawnClassesShareAColourAndAStyle) {
  // The legend of abundance at --top 100, the most it takes, and the grey band.
  AbundanceData data;
  for (int n = 0; n < 100; ++n) {
    data.names.push_back("class " + std::to_string(n));
  }
  for (bool lines : {false, true}) {
    std::vector<LegendItem> legend = abundance_legend(data, lines);
    ASSERT_EQ(legend.size(), 101u);
    std::set<std::tuple<double, double, double, int>> seen;
    for (const LegendItem& item : legend) {
      EXPECT_TRUE(seen.insert({item.colour.r, item.colour.g, item.colour.b, item.style}).second)
          << item.label;
      EXPECT_LT(item.style, kClassStyles);
    }
  }
  // The first twelve are plain.
  for (int n = 0; n < kClassHues; ++n) {
    EXPECT_EQ(class_style(n), 0);
  }
  EXPECT_EQ(class_style(kClassHues), 1);
}

}  // namespace
}  // namespace plots
