// Bar geometry. Truncation toward zero throughout, as the pixel positions of
// saved pictures depend on it.
#include "displays/bars_layout.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>

namespace displays {

// The chart's shared geometry: barst_setup picks the sizes by screen height, bars_set_label_width
// derives bas from them, and bars_scale subtracts that bas, so they must run in this order.
barst bar_geometry;

void barst_setup(float y_res, double nbr, bool genotypes) {
  barst& bs = bar_geometry;
  bool ok = true;
  if (y_res == 480 && nbr <= 24) {
    bs.csz = 16, bs.bwd = 14, bs.sbb = 4, bs.lbd = 10, bs.tbd = 10, bs.thd = 40;
  } else if (y_res == 480) {
    // Bars repeat every 8 rows instead of 18, so the last of 55 covers rows 462 to 468 and still
    // fits.
    bs.csz = 8, bs.bwd = 7, bs.sbb = 1, bs.lbd = 10, bs.tbd = 5, bs.thd = 30;
  } else if (y_res == 200) {
    bs.csz = 8, bs.bwd = 7, bs.sbb = 1, bs.lbd = 10, bs.tbd = 5, bs.thd = 15;
  } else {
    ok = false;
  }
  if (ok) {
    bs.inb = 5;
    bs.nge = genotypes ? 3 : 0;
  }
}

BarRows bar_rows(int i) {
  const barst& bs = bar_geometry;
  BarRows r;
  r.top = static_cast<int>((bs.bwd + bs.sbb) * static_cast<float>(i) + bs.thd);
  r.bottom = static_cast<int>(static_cast<float>(r.top) + bs.bwd - 1);
  return r;
}

void bars_set_label_width(int first_size) {
  barst& bs = bar_geometry;
  char digits[16];
  // Widening before llabs keeps the most negative int in range; without a sign, the printed length
  // is the digit count.
  bs.nsz = static_cast<float>(
      std::snprintf(digits, sizeof digits, "%lld", std::llabs(static_cast<long long>(first_size))));
  bs.nch = bs.nsz + bs.nge;
  // For size 80 with genotypes and 16-pixel cells: (2 + 3) * 16 + 10 + 5 = 95.
  bs.bas = bs.nch * bs.csz + bs.lbd + bs.inb;
}

float bars_scale(float x_res, float max_max) {
  return (x_res - 4 - bar_geometry.bas) / (max_max > 0 ? max_max : 1.0f);
}

}  // namespace displays
