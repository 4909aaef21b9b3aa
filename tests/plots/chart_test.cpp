// Chart layout on tiny pages with a fixed-width font: every character is
// 5 points wide and a line 10 high (so a pad is kPad), so the margins can
// be worked by hand; and where the legend goes.
#include "plots/chart.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace plots {
namespace {

// The second argument goes unused, so the title, axis names and tick labels all measure by their
// length alone, whatever size is asked for: "1000" is 20 wide.
TextExtent fixed_font(const std::string& text, double) {
  return {5.0 * static_cast<double>(text.size()), 10};
}

// Touching the page's edge still counts as inside. The page is taken to start at 0,0.
bool inside(const Rect& inner, double width, double height) {
  return inner.x >= 0 && inner.y >= 0 && inner.x + inner.width <= width &&
         inner.y + inner.height <= height;
}

TEST(ChartLayout, MarginsHoldTheLabelsAndTheAreaTheRest) {
  auto layout =
      chart_layout(fixed_font, 300, 200, "run", {"time", 0, 10, ""}, {{"count", 0, 800, ""}}, 0);
  ASSERT_TRUE(layout);
  ASSERT_EQ(layout->panels.size(), 1u);
  const Panel& p = layout->panels[0];
  // Left: pad, the upright name (a line), pad, "-40" or "800" (15), pad, tick.
  EXPECT_DOUBLE_EQ(p.area.x, kPad + 10 + kPad + 15 + kPad + kTickLength);
  // Top: pad, title line, pad.
  EXPECT_DOUBLE_EQ(p.area.y, kPad + 10 + kPad);
  // Bottom: tick, pad, labels, name line and pad, pad.
  EXPECT_DOUBLE_EQ(200 - (p.area.y + p.area.height), kTickLength + kPad + 10 + 10 + kPad + kPad);
  EXPECT_TRUE(inside(p.area, 300, 200));
  EXPECT_DOUBLE_EQ(p.page_x(p.x.lo), p.area.x);
  EXPECT_DOUBLE_EQ(p.page_x(p.x.hi), p.area.x + p.area.width);
  EXPECT_DOUBLE_EQ(p.page_y(p.y.lo), p.area.y + p.area.height);
  EXPECT_DOUBLE_EQ(p.page_y(p.y.hi), p.area.y);
}

TEST(ChartLayout, LongerTickLabelsWidenTheLeftMargin) {
  // "0" to "8" by 2, "0" to "80000" by 20000.
  auto narrow = chart_layout(fixed_font, 300, 200, "", {"t", 0, 1, ""}, {{"y", 0, 9, ""}}, 0);
  // The axis is 10,000 times longer than the narrow one, so its widest label has four more digits,
  // at 5 points each.
  auto wide = chart_layout(fixed_font, 300, 200, "", {"t", 0, 1, ""}, {{"y", 0, 90000, ""}}, 0);
  ASSERT_TRUE(narrow && wide);
  EXPECT_DOUBLE_EQ(wide->panels[0].area.x - narrow->panels[0].area.x, 5.0 * 4);
}

// The last argument reserves 60 points for the side column, and two y axes give two panels stacked
// in the order they were passed.
TEST(ChartLayout, TheSideColumnAndThePanelsDoNotOverlap) {
  auto layout = chart_layout(fixed_font, 300, 200, "t", {"x", 0, 1, ""},
                             {{"a", 0, 1, ""}, {"b", 0, 5, ""}}, 60);
  ASSERT_TRUE(layout);
  ASSERT_EQ(layout->panels.size(), 2u);
  const Panel& upper = layout->panels[0];
  const Panel& lower = layout->panels[1];
  EXPECT_LE(upper.area.x + upper.area.width, layout->side.x);
  EXPECT_DOUBLE_EQ(layout->side.width, 60);
  EXPECT_TRUE(inside(layout->side, 300, 200));
  EXPECT_LT(upper.area.y + upper.area.height, lower.area.y);
  EXPECT_DOUBLE_EQ(upper.area.height, lower.area.height);
  EXPECT_EQ(upper.x.values, lower.x.values);  // one time axis for both
  EXPECT_TRUE(inside(lower.area, 300, 200));
}

TEST(ChartLayout, APageTooSmallForTheLabelsHasNoLayout) {
  // Each call spoils one dimension: the width, the height, then a side column that leaves only 20
  // of the 300 points.
  EXPECT_FALSE(chart_layout(fixed_font, 60, 200, "", {"x", 0, 1, ""}, {{"y", 0, 1, ""}}, 0));
  EXPECT_FALSE(chart_layout(fixed_font, 300, 40, "", {"x", 0, 1, ""}, {{"y", 0, 1, ""}}, 0));
  EXPECT_FALSE(chart_layout(fixed_font, 300, 200, "", {"x", 0, 1, ""}, {{"y", 0, 1, ""}}, 280));
}

TEST(ChartLayout, ANameLongerThanItsAxisGivesWayToItsShortName) {
  // The name is drawn upright, so the page's height decides. A page 120 high can't hold 135 points
  // even before its margins are taken off, while one 300 high can.
  Axis y{"a long name of the variable", 0, 1, "short"};  // 135 points
  auto tall = chart_layout(fixed_font, 300, 300, "", {"x", 0, 1, ""}, {y}, 0);
  auto flat = chart_layout(fixed_font, 300, 120, "", {"x", 0, 1, ""}, {y}, 0);
  ASSERT_TRUE(tall && flat);
  EXPECT_EQ(tall->panels[0].y_name, y.name);
  EXPECT_EQ(flat->panels[0].y_name, "short");
}

TEST(ChartLayout, AnExactAxisEndsWithItsDataAndKeepsTheTicksBetween) {
  // The final true makes the axis exact: it ends at 3 and 410 themselves instead of at rounded
  // values.
  Axis time{"t", 3, 410, "", true};
  auto layout = chart_layout(fixed_font, 300, 200, "", time, {{"y", 0, 1, ""}}, 0);
  ASSERT_TRUE(layout);
  const Ticks& x = layout->panels[0].x;
  EXPECT_EQ(x.lo, 3);
  EXPECT_EQ(x.hi, 410);
  ASSERT_FALSE(x.values.empty());
  EXPECT_GE(x.values.front(), 3);
  EXPECT_LE(x.values.back(), 410);
  // The ticks must not start counting from the odd lower end. With a step of 100, for example, the
  // first would be 100 and not 3 or 103.
  EXPECT_EQ(std::fmod(x.values.front(), x.step), 0);  // still whole steps
}

TEST(ChartLayout, EveryAxisKeepsItsTicksAndThinsItsLabelsToTheRoom) {
  Axis x{"x", 0, 100, ""};
  Axis y{"y", 0, 100, ""};
  auto small = chart_layout(fixed_font, 120, 90, "", x, {y}, 0);
  auto large = chart_layout(fixed_font, 1200, 900, "", x, {y}, 0);
  ASSERT_TRUE(small && large);
  for (const ChartLayout* layout : {&*small, &*large}) {
    const Panel& p = layout->panels[0];
    EXPECT_GE(p.x.values.size(), 5u);
    EXPECT_LE(p.x.values.size(), 8u);
    EXPECT_GE(p.y.values.size(), 5u);
    EXPECT_LE(p.y.values.size(), 8u);
  }
  auto count = [](const std::vector<bool>& labels) {
    return std::count(labels.begin(), labels.end(), true);
  };
  const Panel& few = small->panels[0];
  const Panel& all = large->panels[0];
  EXPECT_EQ(count(all.x_labels), static_cast<long>(all.x.values.size()));
  EXPECT_EQ(count(all.y_labels), static_cast<long>(all.y.values.size()));
  EXPECT_LT(count(few.x_labels), count(all.x_labels));
  EXPECT_GE(count(few.x_labels), 2);
  // The labels kept are at whole multiples of a step from 0, and 0 is one.
  for (std::size_t i = 0; i < few.x.values.size(); ++i) {
    if (few.x.values[i] == 0) {
      EXPECT_TRUE(few.x_labels[i]);
    }
  }
}

TEST(TickLabels, ThinOutToEveryOtherThenTheEnds) {
  Ticks t = axis_ticks(0, 100, true);  // 0, 20, ..., 100
  ASSERT_EQ(t.values.size(), 6u);
  EXPECT_EQ(tick_labels(t, 600, 50), std::vector<bool>(6, true));
  EXPECT_EQ(tick_labels(t, 150, 50), (std::vector<bool>{true, false, true, false, true, false}));
  EXPECT_EQ(tick_labels(t, 60, 50), (std::vector<bool>{true, false, false, false, false, true}));
  EXPECT_EQ(tick_labels(t, 30, 50), (std::vector<bool>{true, false, false, false, false, false}));
}

// Items of eight-character labels: a column is 8 + 3 + 40 = 51 points wide.
std::vector<LegendItem> items(int n) {
  std::vector<LegendItem> out;
  for (int i = 0; i < n; ++i) {
    char label[32];
    std::snprintf(label, sizeof label, "class %02d", i);
    out.push_back({label, class_colour(i), LegendItem::kSwatch, class_style(i)});
  }
  return out;
}

std::string more(std::size_t n) {
  return "and " + std::to_string(n) + " more";
}

TEST(PlaceLegend, RightWhileItTakesAThirdOfTheWidthAtMostElseBelowInColumns) {
  // 300 x 200: a column on the right 200 - 8 - 32 = 160 high, 16 rows.
  LegendPlacement few =
      place_legend(fixed_font, 300, 200, "", "x", items(12), LegendMode::kAuto, false, more);
  EXPECT_EQ(few.items.size(), 12u);
  EXPECT_DOUBLE_EQ(few.side_width, 51);
  EXPECT_LE(few.side_width, 300 * kLegendShare);
  EXPECT_EQ(few.below_height, 0);
  // 31 items take two columns, 108 points: below, five columns across.
  LegendPlacement many =
      place_legend(fixed_font, 300, 200, "", "x", items(31), LegendMode::kAuto, false, more);
  EXPECT_EQ(many.side_width, 0);
  EXPECT_DOUBLE_EQ(many.below_height, 7 * 10);
  EXPECT_EQ(many.items.size(), 31u);
  auto layout = chart_layout(fixed_font, 300, 300, "", {"x", 0, 1, ""}, {{"y", 0, 1, ""}},
                             many.side_width, many.below_height);
  ASSERT_TRUE(layout);
  EXPECT_GE(layout->below.y, layout->panels[0].area.y + layout->panels[0].area.height + 20);
  EXPECT_DOUBLE_EQ(layout->below.y + layout->below.height, 300 - kPad);
  // Asked for: right however wide, below however few, or none.
  EXPECT_GT(place_legend(fixed_font, 300, 200, "", "x", items(31), LegendMode::kRight, false, more)
                .side_width,
            300 * kLegendShare);
  EXPECT_GT(place_legend(fixed_font, 300, 200, "", "x", items(2), LegendMode::kBelow, false, more)
                .below_height,
            0);
  EXPECT_TRUE(place_legend(fixed_font, 300, 200, "", "x", items(5), LegendMode::kNone, false, more)
                  .items.empty());
}

TEST(PlaceLegend, ACutLegendNamesWhatFitsAndCountsTheRest) {
  // On the right, one column of 16 rows: 15 named and "and 25 more".
  LegendPlacement right =
      place_legend(fixed_font, 600, 200, "", "x", items(40), LegendMode::kAuto, true, more);
  ASSERT_EQ(right.items.size(), 16u);
  EXPECT_EQ(right.items.back().label, "and 25 more");
  EXPECT_EQ(right.items.back().kind, LegendItem::kText);
  EXPECT_TRUE(right.named_enough);
  // Below a quarter of the height at most: 100 / 4 = 2 rows of 5 columns.
  LegendPlacement below =
      place_legend(fixed_font, 300, 100, "", "x", items(40), LegendMode::kBelow, true, more);
  EXPECT_LE(below.below_height, 100 / 4.0);
  EXPECT_EQ(below.items.back().label, "and " + std::to_string(41 - below.items.size()) + " more");
  // Fewer than three named is not worth the room.
  LegendPlacement squeezed =
      place_legend(fixed_font, 120, 40, "", "x", items(40), LegendMode::kBelow, true, more);
  EXPECT_FALSE(squeezed.named_enough);
}

}  // namespace
}  // namespace plots
