// Nice ticks worked out by hand on small ranges, and the rules every axis
// keeps (5 to 8 ticks, padded ends a tick's tenth from the padding) over a
// sweep of ranges.
#include "plots/ticks.h"

#include <gtest/gtest.h>

#include <cmath>

namespace plots {
namespace {

TEST(AxisTicks, TakeTheLargestNiceStepThatGivesFiveToEight) {
  struct Case {
    double lo, hi;
    bool exact;
    double step, first, last, axis_lo, axis_hi;
  } cases[] = {
      // Counts up to 21000: not to 40000; 0 sits above the axis' end.
      {0, 21000, false, 5000, 0, 20000, -1500, 22500},
      {0, 3085, true, 500, 0, 3000, 0, 3085},     // a run's time: 0 and 2000 before
      {0, 1, true, 0.2, 0, 1, 0, 1},              // shares
      {0.05, 9.9, true, 1.5, 1.5, 9, 0.05, 9.9},  // 1, 2, 2.5 and 5 all miss
      {40, 40, false, 2, 36, 44, 35.6, 44.4},     // one value: widened by a tenth
  };
  for (const Case& c : cases) {
    Ticks t = axis_ticks(c.lo, c.hi, c.exact);
    SCOPED_TRACE(testing::Message() << c.lo << ".." << c.hi << (c.exact ? " exact" : ""));
    EXPECT_DOUBLE_EQ(t.step, c.step);
    ASSERT_FALSE(t.values.empty());
    EXPECT_NEAR(t.values.front(), c.first, 1e-9);
    EXPECT_NEAR(t.values.back(), c.last, 1e-9);
    EXPECT_NEAR(t.lo, c.axis_lo, 1e-9);
    EXPECT_NEAR(t.hi, c.axis_hi, 1e-9);
  }
}

TEST(AxisTicks, EveryRangeHasFiveToEightTicksInsideItsEnds) {
  int padded = 0;
  int padded_by_tenths = 0;  // the ends short of a whole step, as most should be
  for (double lo : {0.0, -3.0, 0.37, 1e5, -0.002}) {
    for (double span = 1e-3; span < 1e9; span *= 1.37) {
      for (bool exact : {false, true}) {
        double hi = lo + span;
        Ticks t = axis_ticks(lo, hi, exact);
        SCOPED_TRACE(testing::Message() << lo << ".." << hi << (exact ? " exact" : ""));
        ASSERT_GE(t.values.size(), 5u);
        ASSERT_LE(t.values.size(), 8u);
        EXPECT_GE(t.values.front(), t.lo - t.step * 1e-9);
        EXPECT_LE(t.values.back(), t.hi + t.step * 1e-9);
        if (exact) {
          EXPECT_EQ(t.lo, lo);
          EXPECT_EQ(t.hi, hi);
        } else {
          ++padded;
          // Past the data by 5% of its span, then at most to the next whole step.
          EXPECT_LE(t.lo, lo - 0.05 * span + 1e-9 * span);
          EXPECT_GT(t.lo, lo - 0.05 * span - t.step - 1e-9 * span);
          EXPECT_GE(t.hi, hi + 0.05 * span - 1e-9 * span);
          EXPECT_LT(t.hi, hi + 0.05 * span + t.step + 1e-9 * span);
          padded_by_tenths += std::fabs(std::remainder(t.hi, t.step)) > 1e-9 * t.step;
        }
      }
    }
  }
  EXPECT_GT(padded_by_tenths, padded * 3 / 4);
}

TEST(LogTicks, PowersOfTenOrMarksBetweenThemFiveToEight) {
  struct Case {
    double lo, hi;
    std::vector<double> values;
  } cases[] = {
      {1, 1000, {1, 3, 10, 30, 100, 300, 1000}},
      {1, 1e6, {1, 10, 100, 1e3, 1e4, 1e5, 1e6}},
      {1, 1e12, {1, 100, 1e4, 1e6, 1e8, 1e10, 1e12}},
      {0.01, 1, {0.01, 0.02, 0.05, 0.1, 0.2, 0.5, 1}},
  };
  for (const Case& c : cases) {
    Ticks t = log_ticks(c.lo, c.hi);
    SCOPED_TRACE(testing::Message() << c.lo << ".." << c.hi);
    EXPECT_TRUE(t.log);
    ASSERT_EQ(t.values.size(), c.values.size());
    for (std::size_t i = 0; i < c.values.size(); ++i) {
      EXPECT_NEAR(t.values[i] / c.values[i], 1, 1e-9);
    }
    EXPECT_LT(t.lo, c.lo);
    EXPECT_GT(t.hi, c.hi);
  }
}

TEST(TickLabel, ShowsTheDecimalsOfTheStepAndNoNegativeZero) {
  struct Case {
    double value, step;
    const char* text;
  } cases[] = {
      {1500, 500, "1500"},  {0.5, 0.1, "0.5"}, {0.25, 0.05, "0.25"}, {2, 0.5, "2.0"},
      {-3e-17, 0.1, "0.0"}, {-20, 10, "-20"},  {0, 1, "0"},          {0.75, 0.25, "0.75"},
      {7.5, 2.5, "7.5"},    {4.5, 1.5, "4.5"}, {250, 25, "250"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(tick_label(c.value, c.step), c.text) << c.value << " step " << c.step;
  }
  Ticks log = log_ticks(1, 1e6);
  EXPECT_EQ(tick_label(1000, log), "1000");
  EXPECT_EQ(tick_label(1e6, log), "1e+06");
}

}  // namespace
}  // namespace plots
