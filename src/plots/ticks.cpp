// Nice ticks. The ends are rounded out with a small tolerance, so that a
// range ending on a step (up to rounding in the data) gains no extra step.
#include "plots/ticks.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace plots {

double nice_step(double span, int at_most) {
  at_most = std::max(at_most, 1);
  if (!(span > 0) || !std::isfinite(span)) {
    return 1;
  }
  double raw = span / at_most;
  double power = std::pow(10.0, std::floor(std::log10(raw)));
  for (double m : {1.0, 2.0, 5.0, 10.0}) {
    // A hair of tolerance: 0.3 / 3 must choose 0.1, not 0.2.
    if (m * power >= raw * (1 - 1e-9)) {
      return m * power;
    }
  }
  return 10 * power;
}

Ticks nice_ticks(double lo, double hi, int at_most) {
  at_most = std::max(at_most, 1);
  if (hi < lo) {
    std::swap(lo, hi);
  }
  if (hi == lo) {
    double pad = lo != 0 ? std::fabs(lo) * 0.1 : 1;
    lo -= pad;
    hi += pad;
  }
  Ticks t;
  // Rounding the ends out may add an interval: then ask for fewer.
  for (int wanted = at_most;; --wanted) {
    t.step = nice_step(hi - lo, wanted);
    double eps = t.step * 1e-9;
    t.lo = std::floor((lo + eps) / t.step) * t.step;
    t.hi = std::ceil((hi - eps) / t.step) * t.step;
    if (std::lround((t.hi - t.lo) / t.step) <= at_most || wanted <= 1) {
      break;
    }
  }
  long count = std::lround((t.hi - t.lo) / t.step);
  for (long i = 0; i <= count; ++i) {
    t.values.push_back(t.lo + static_cast<double>(i) * t.step);
  }
  return t;
}

std::string tick_label(double value, double step) {
  int decimals = 0;
  if (step > 0 && step < 1) {
    decimals = static_cast<int>(std::ceil(-std::log10(step) - 1e-9));
  }
  // Values a rounding away from zero print as zero, without a sign.
  if (std::fabs(value) < step * 1e-6) {
    value = 0;
  }
  char buf[64];
  std::snprintf(buf, sizeof buf, "%.*f", decimals, value);
  return buf;
}

}  // namespace plots
