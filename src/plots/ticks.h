// Axis ticks at "nice" steps (1, 2 or 5 times a power of ten) and the text
// of each tick, with as many decimals as the step needs and no more, so
// that a column of labels reads evenly. Start at nice_ticks.
#pragma once

#include <string>
#include <vector>

namespace plots {

// The ticks of an axis running from lo to hi.
struct Ticks {
  double lo = 0;  // the axis' ends, widened to whole steps
  double hi = 1;
  double step = 1;             // distance between two ticks
  std::vector<double> values;  // lo, lo + step, ..., hi
};

// The step of 1, 2 or 5 times a power of ten that cuts span into at most
// `at_most` intervals (at least one) with the fewest intervals beyond that.
double nice_step(double span, int at_most);

// Ticks for the data range lo..hi with at most `at_most` intervals: the
// ends go out to the nearest whole steps. An empty range (lo == hi) is
// widened around its value so that the axis still has a length.
Ticks nice_ticks(double lo, double hi, int at_most);

// The label of a tick value on an axis of that step: "0.25", "1500", "-2";
// never "-0".
std::string tick_label(double value, double step);

}  // namespace plots
