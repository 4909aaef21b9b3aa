// Palette values. Viridis is kept as nine points of the published map and
// interpolated between them; the eye cannot tell the difference at the
// sizes a figure uses.
#include "plots/palette.h"

#include <algorithm>
#include <cmath>
#include <iterator>

namespace plots {
namespace {

Rgb hex(unsigned v) {
  return {((v >> 16) & 0xff) / 255.0, ((v >> 8) & 0xff) / 255.0, (v & 0xff) / 255.0};
}

// Okabe-Ito without its black, which is kept for the ink.
constexpr unsigned kOkabeIto[] = {0xE69F00, 0x56B4E9, 0x009E73, 0xF0E442,
                                  0x0072B2, 0xD55E00, 0xCC79A7};
constexpr unsigned kViridis[] = {0x440154, 0x472D7B, 0x3B528B, 0x2C728E, 0x21908C,
                                 0x27AD81, 0x5DC863, 0xAADC32, 0xFDE725};

}  // namespace

Rgb class_colour(int n) {
  constexpr int hues = static_cast<int>(std::size(kOkabeIto));
  n = std::max(n, 0);
  Rgb c = hex(kOkabeIto[n % hues]);
  // Each later round mixes in more white: 0, 45%, 70% ...
  double white = 1 - std::pow(0.55, n / hues);
  return {c.r + (1 - c.r) * white, c.g + (1 - c.g) * white, c.b + (1 - c.b) * white};
}

Rgb other_colour() {
  return hex(0xBBBBBB);
}

Rgb ink_colour() {
  return hex(0x000000);
}

Rgb viridis(double f) {
  constexpr int last = static_cast<int>(std::size(kViridis)) - 1;
  f = std::isfinite(f) ? std::clamp(f, 0.0, 1.0) : 0.0;
  double pos = f * last;
  int i = std::min(static_cast<int>(pos), last - 1);
  double w = pos - i;
  Rgb a = hex(kViridis[i]);
  Rgb b = hex(kViridis[i + 1]);
  return {a.r + (b.r - a.r) * w, a.g + (b.g - a.g) * w, a.b + (b.b - a.b) * w};
}

}  // namespace plots
