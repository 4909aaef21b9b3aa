// Axis ticks at "nice" steps (1, 2 or 5 times a power of ten, 2.5 where
// those miss) and the text of each tick, with as many decimals as the step
// needs and no more, so that a column of labels reads evenly. Every axis
// has 5 to 8 ticks; a padded axis ends a twentieth of the data's span past
// it, rounded out to a tenth of the step (or, where no step fits so, to a
// whole step), so data on 0 sits clear of the axis line. Start at
// axis_ticks.
#pragma once

#include <string>
#include <vector>

namespace plots {

// The ticks of an axis.
struct Ticks {
  double lo = 0;  // the axis' ends
  double hi = 1;
  double step = 1;             // distance between two ticks; a factor on a log axis
  std::vector<double> values;  // the ticks, lowest first, all within lo..hi
  bool log = false;            // the axis is logarithmic
};

// The fewest and most ticks of an axis.
inline constexpr int kFewestTicks = 5;
inline constexpr int kMostTicks = 8;

// The step of 1, 2 or 5 times a power of ten that cuts span into at most
// `at_most` intervals (at least one) with the fewest intervals beyond that.
double nice_step(double span, int at_most);

// Ticks for the data lo..hi: an exact axis ends at the data, a padded one
// past it. An empty range (lo == hi) is widened around its value so that
// the axis still has a length.
Ticks axis_ticks(double lo, double hi, bool exact);

// Ticks of a logarithmic axis for the positive data lo..hi: powers of ten,
// every other one or with 2 and 5 between them, 5 to 8 where the range
// allows, the ends padded as a linear axis' are but in the logarithm.
Ticks log_ticks(double lo, double hi);

// The label of a tick value on an axis of that step: "0.25", "1500", "-2";
// never "-0". On a log axis "0.01", "1", "1000", "1e+06".
std::string tick_label(double value, const Ticks& ticks);
std::string tick_label(double value, double step);

}  // namespace plots
