// Nice ticks worked out by hand on small ranges.
#include "plots/ticks.h"

#include <gtest/gtest.h>

namespace plots {
namespace {

TEST(NiceTicks, RoundsTheEndsOutToWholeNiceSteps) {
  struct Case {
    double lo, hi;
    int at_most;
    double step, first, last;
  } cases[] = {
      {0, 100, 5, 20, 0, 100},                            // fits exactly
      {0, 97, 5, 20, 0, 100},                             // last end rounded up
      {3, 97, 5, 20, 0, 100},                             // both ends rounded out
      {0, 0.3, 3, 0.1, 0, 0.3},                           // no extra step from rounding in 0.3
      {0.05, 1.93, 4, 0.5, 0, 2},                         // fractions
      {-7, 12, 4, 10, -10, 20},                           // across zero: steps of 5 would need five
      {0, 31000, 8, 5000, 0, 35000}, {1, 2, 1, 1, 1, 2},  // one interval
  };
  for (const Case& c : cases) {
    Ticks t = nice_ticks(c.lo, c.hi, c.at_most);
    SCOPED_TRACE(testing::Message() << c.lo << ".." << c.hi << " in " << c.at_most);
    EXPECT_DOUBLE_EQ(t.step, c.step);
    ASSERT_FALSE(t.values.empty());
    EXPECT_NEAR(t.values.front(), c.first, 1e-12);
    EXPECT_NEAR(t.values.back(), c.last, 1e-12);
    EXPECT_LE(static_cast<int>(t.values.size()) - 1, c.at_most);
    EXPECT_LE(t.lo, c.lo);
    EXPECT_GE(t.hi, c.hi);
  }
}

TEST(NiceTicks, AnEmptyOrReversedRangeStillHasALength) {
  Ticks zero = nice_ticks(0, 0, 5);
  EXPECT_LT(zero.lo, 0);
  EXPECT_GT(zero.hi, 0);
  Ticks one = nice_ticks(40, 40, 5);
  EXPECT_LT(one.lo, 40);
  EXPECT_GT(one.hi, 40);
  Ticks reversed = nice_ticks(10, 0, 5);
  EXPECT_EQ(reversed.lo, 0);
  EXPECT_EQ(reversed.hi, 10);
}

TEST(TickLabel, ShowsTheDecimalsOfTheStepAndNoNegativeZero) {
  struct Case {
    double value, step;
    const char* text;
  } cases[] = {
      {1500, 500, "1500"},  {0.5, 0.1, "0.5"}, {0.25, 0.05, "0.25"}, {2, 0.5, "2.0"},
      {-3e-17, 0.1, "0.0"}, {-20, 10, "-20"},  {0, 1, "0"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(tick_label(c.value, c.step), c.text) << c.value << " step " << c.step;
  }
}

}  // namespace
}  // namespace plots
