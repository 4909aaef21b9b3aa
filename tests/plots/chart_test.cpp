// Chart layout on tiny pages with a fixed-width font: every character is
// 5 points wide and a line 10 high, so the margins can be worked by hand.
#include "plots/chart.h"

#include <gtest/gtest.h>

#include <cmath>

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

// A side width of 0 asks for no side column, so what remains beside the left margin belongs to the
// one panel.
TEST(ChartLayout, MarginsHoldTheLabelsAndTheAreaTheRest) {
  auto layout =
      chart_layout(fixed_font, 300, 200, "run", {"time", 0, 10, ""}, {{"count", 0, 1000, ""}}, 0);
  // This has to be fatal: the lines below dereference the layout, which is empty when the page is
  // too small.
  ASSERT_TRUE(layout);
  ASSERT_EQ(layout->panels.size(), 1u);
  const Panel& p = layout->panels[0];
  // Left: pad, the upright name (a line), pad, "1000" (20), pad, tick.
  EXPECT_DOUBLE_EQ(p.area.x, kPad + 10 + kPad + 20 + kPad + kTickLength);
  // Top: pad, title line, pad.
  EXPECT_DOUBLE_EQ(p.area.y, kPad + 10 + kPad);
  // Bottom: tick, pad, labels, name line and pad, pad.
  EXPECT_DOUBLE_EQ(200 - (p.area.y + p.area.height), kTickLength + kPad + 10 + 10 + kPad + kPad);
  EXPECT_TRUE(inside(p.area, 300, 200));
  EXPECT_DOUBLE_EQ(p.page_x(p.x.lo), p.area.x);
  EXPECT_DOUBLE_EQ(p.page_x(p.x.hi), p.area.x + p.area.width);
  // Page y grows downwards, so the axis's low end lies on the area's bottom edge and its high end
  // on the top edge.
  EXPECT_DOUBLE_EQ(p.page_y(p.y.lo), p.area.y + p.area.height);
  EXPECT_DOUBLE_EQ(p.page_y(p.y.hi), p.area.y);
}

TEST(ChartLayout, LongerTickLabelsWidenTheLeftMargin) {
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

// Both pages show the same ranges, so a difference in tick count can come from the page size
// alone.
TEST(ChartLayout, TickCountFollowsTheRoom) {
  auto small = chart_layout(fixed_font, 120, 90, "", {"x", 0, 100, ""}, {{"y", 0, 100, ""}}, 0);
  auto large = chart_layout(fixed_font, 1200, 900, "", {"x", 0, 100, ""}, {{"y", 0, 100, ""}}, 0);
  ASSERT_TRUE(small && large);
  EXPECT_LT(small->panels[0].x.values.size(), large->panels[0].x.values.size());
  EXPECT_LT(small->panels[0].y.values.size(), large->panels[0].y.values.size());
  EXPECT_GE(small->panels[0].x.values.size(), 3u);  // at least two intervals
}

}  // namespace
}  // namespace plots
