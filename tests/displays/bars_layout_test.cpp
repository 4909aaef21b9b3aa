// Bar geometry: the layout table per screen, bar rows, bar ends and the scale.
#include "displays/bars_layout.h"

#include <gtest/gtest.h>

namespace displays {
namespace {

TEST(BarsLayout, TablePerScreenAndBarCount) {
  struct Case {
    float y_res;
    double nbr;
    int genotypes;
    float csz, bwd, sbb, tbd, thd, nge;
  } cases[] = {
      {480, 24, 1, 16, 14, 4, 10, 40, 3},
      {480, 25, 0, 8, 7, 1, 5, 30, 0},
      {200, 24, 1, 8, 7, 1, 5, 15, 3},
      {350, 24, 1, 16, 14, 4, 10, 40, 5},  // no layout: start values stay
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.y_res << " lines, " << c.nbr << " bars");
    bar_geometry = barst{};
    barst_setup(c.y_res, c.nbr, c.genotypes != 0);
    const barst& bs = bar_geometry;
    EXPECT_EQ(bs.csz, c.csz);
    EXPECT_EQ(bs.bwd, c.bwd);
    EXPECT_EQ(bs.sbb, c.sbb);
    EXPECT_EQ(bs.tbd, c.tbd);
    EXPECT_EQ(bs.thd, c.thd);
    EXPECT_EQ(bs.nge, c.nge);
    EXPECT_EQ(bs.lbd, 10);
  }
  bar_geometry = barst{};
}

TEST(BarsLayout, RowsLabelWidthAndEnds) {
  bar_geometry = barst{};
  barst_setup(480, 24, true);
  EXPECT_EQ(bar_rows(0).top, 40);
  EXPECT_EQ(bar_rows(0).bottom, 53);
  EXPECT_EQ(bar_rows(23).top, 40 + 18 * 23);
  bars_set_label_width(1234);
  // 4 digits + 3 letters in 16-pixel cells, after the 10-pixel border and a 5-pixel gap.
  EXPECT_EQ(bar_geometry.bas, 7 * 16 + 10 + 5);
  float bxln = bars_scale(640, 12);
  EXPECT_FLOAT_EQ(bxln, (640 - 4 - 127) / 12.0f);
  species s;
  s.size = 80;
  s.num = 12;
  EXPECT_EQ(bar_end(s, bxln, false), 636);
  s.num = 0;
  EXPECT_EQ(bar_end(s, bxln, false), 127);
  s.num = -3;  // deaths past zero go into the label column
  EXPECT_EQ(bar_end(s, bxln, false), 127 - static_cast<int>(3 * bxln));
  s.num = 3;
  EXPECT_EQ(bar_end(s, bars_scale(640, 80 * 12), true), 127 + 3 * 80 * 509 / 960);
  bar_geometry = barst{};
}

TEST(BarsLayout, DegenerateScalesStayDrawable) {
  bar_geometry = barst{};
  bars_set_label_width(80);
  EXPECT_FLOAT_EQ(bars_scale(640, 0), 640 - 4 - bar_geometry.bas);
  species s;
  s.size = 30000;
  s.num = 30000;
  EXPECT_EQ(bar_end(s, 1e6f, true), 32767);
  s.num = -30000;
  EXPECT_EQ(bar_end(s, 1e6f, true), -32768);
  bar_geometry = barst{};
}

}  // namespace
}  // namespace displays
