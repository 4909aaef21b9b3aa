// Nice ticks. The candidate steps are tried from the power of ten below a
// sixth of the span; the largest step of 1, 2 or 5 that gives 5 to 8 ticks
// is taken, else one of 2.5, else (on a padded axis) one of those with the
// ends rounded out to whole steps, else of 1.5, 3, 4, 6 or 8 (no two of
// all these more than 1.6 apart, so one always fits an exact axis), else
// the one nearest.
// Values are compared with a small tolerance, so that a range ending on a
// step (up to rounding in the data) gains no extra tick.
#include "plots/ticks.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace plots {
namespace {

constexpr double kPadding = 0.05;  // of the span, either side of a padded axis

struct Candidate {
  Ticks ticks;
  int count = 0;
};

// Ticks at step on lo..hi; a padded axis' ends are found first, at a
// tenth of the step or at whole steps.
Ticks at_step(double lo, double hi, double step, bool exact, bool whole = false) {
  Ticks t;
  t.step = step;
  if (exact) {
    t.lo = lo;
    t.hi = hi;
  } else {
    double pad = (hi - lo) * kPadding;
    double unit = whole ? step : step / 10;
    double eps = unit * 1e-6;
    t.lo = std::floor((lo - pad + eps) / unit) * unit;
    t.hi = std::ceil((hi + pad - eps) / unit) * unit;
  }
  double eps = step * 1e-9;
  long first = std::lround(std::ceil((t.lo - eps) / step));
  long last = std::lround(std::floor((t.hi + eps) / step));
  for (long i = first; i <= last; ++i) {
    t.values.push_back(static_cast<double>(i) * step);
  }
  return t;
}

bool fits(int count) {
  return count >= kFewestTicks && count <= kMostTicks;
}

}  // namespace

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

Ticks axis_ticks(double lo, double hi, bool exact) {
  if (hi < lo) {
    std::swap(lo, hi);
  }
  if (!std::isfinite(lo) || !std::isfinite(hi)) {
    lo = 0;
    hi = 1;
  }
  if (hi == lo) {
    double pad = lo != 0 ? std::fabs(lo) * 0.1 : 1;
    lo -= pad;
    hi += pad;
  }
  double base = std::pow(10.0, std::floor(std::log10((hi - lo) / 6)) - 1);
  // The candidates by preference; within each, from the largest step down.
  struct Round {
    std::vector<double> multipliers;
    bool whole;  // the ends at whole steps
  };
  const std::vector<Round> rounds = {
      {{1, 2, 5}, false}, {{2.5}, false}, {{1, 2, 2.5, 5}, true}, {{1.5, 3, 4, 6, 8}, false}};
  Candidate nearest;
  int nearest_miss = 1 << 30;
  for (const auto& [multipliers, whole] : rounds) {
    if (whole && exact) {
      continue;
    }
    for (double power = base * 1000; power >= base; power /= 10) {
      for (auto m = multipliers.rbegin(); m != multipliers.rend(); ++m) {
        Ticks t = at_step(lo, hi, *m * power, exact, whole);
        int count = static_cast<int>(t.values.size());
        if (fits(count)) {
          return t;
        }
        int miss = count < kFewestTicks ? kFewestTicks - count : count - kMostTicks;
        if (miss < nearest_miss) {
          nearest_miss = miss;
          nearest = {t, count};
        }
      }
    }
  }
  return nearest.ticks;
}

Ticks log_ticks(double lo, double hi) {
  if (!(lo > 0) || !std::isfinite(lo)) {
    lo = 1;
  }
  if (!(hi > lo) || !std::isfinite(hi)) {
    hi = lo * 10;
  }
  double llo = std::log10(lo), lhi = std::log10(hi);
  double pad = (lhi - llo) * kPadding;
  Ticks best;
  int best_miss = 1 << 30;
  // Marks within a decade, then decades every n.
  const std::vector<std::vector<double>> marks = {{1, 2, 5}, {1, 3}, {1}};
  auto consider = [&](const std::vector<double>& within, int every) {
    Ticks t;
    t.log = true;
    t.lo = std::pow(10.0, llo - pad);
    t.hi = std::pow(10.0, lhi + pad);
    t.step = std::pow(10.0, every);
    for (int d = static_cast<int>(std::floor(llo - pad)) - 1; d <= std::ceil(lhi + pad); ++d) {
      if (d % every != 0) {
        continue;
      }
      for (double m : within) {
        double v = m * std::pow(10.0, d);
        if (v >= t.lo * (1 - 1e-9) && v <= t.hi * (1 + 1e-9)) {
          t.values.push_back(v);
        }
      }
    }
    int count = static_cast<int>(t.values.size());
    int miss = count < kFewestTicks ? kFewestTicks - count : std::max(0, count - kMostTicks);
    if (miss < best_miss) {
      best_miss = miss;
      best = t;
    }
  };
  for (const std::vector<double>& within : marks) {
    consider(within, 1);
  }
  for (int every = 2; every <= 64 && best_miss > 0; every *= 2) {
    consider({1}, every);
  }
  return best;
}

std::string tick_label(double value, const Ticks& ticks) {
  if (!ticks.log) {
    return tick_label(value, ticks.step);
  }
  char buf[64];
  std::snprintf(buf, sizeof buf, "%g", value);
  return buf;
}

std::string tick_label(double value, double step) {
  int decimals = 0;
  if (step > 0 && step < 1) {
    // A step of 0.25 needs two decimals, of 0.2 one: the decimals of the
    // step itself, up to the rounding of its text.
    char text[32];
    std::snprintf(text, sizeof text, "%.9f", step);
    std::string s = text;
    s.erase(s.find_last_not_of('0') + 1);
    decimals = std::max(static_cast<int>(s.size() - s.find('.') - 1),
                        static_cast<int>(std::ceil(-std::log10(step) - 1e-9)));
  } else if (step > 1 && std::fmod(step, 1) != 0) {
    decimals = 1;  // steps of 2.5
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
