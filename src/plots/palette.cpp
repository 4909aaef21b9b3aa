// Palette values. Viridis is kept as nine points of the published map and
// interpolated between them; the eye cannot tell the difference at the
// sizes a figure uses. The five hues after Okabe-Ito's seven were picked
// for the largest least difference from them, from grey, the ink and white.
#include "plots/palette.h"

#include <algorithm>
#include <cmath>
#include <iterator>

namespace plots {
namespace {

Rgb hex(unsigned v) {
  return {((v >> 16) & 0xff) / 255.0, ((v >> 8) & 0xff) / 255.0, (v & 0xff) / 255.0};
}

// Okabe-Ito without its black, which is kept for the ink; then brown,
// indigo, crimson, pale green and salmon.
constexpr unsigned kClassHex[] = {0xE69F00, 0x56B4E9, 0x009E73, 0xF0E442, 0x0072B2, 0xD55E00,
                                  0xCC79A7, 0x654522, 0x332288, 0xBE0032, 0xB2DF8A, 0xF99379};
static_assert(std::size(kClassHex) == kClassHues);
constexpr unsigned kViridis[] = {0x440154, 0x472D7B, 0x3B528B, 0x2C728E, 0x21908C,
                                 0x27AD81, 0x5DC863, 0xAADC32, 0xFDE725};

double linear(double c) {
  return c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
}

double lab_f(double t) {
  constexpr double kEpsilon = 216.0 / 24389;
  return t > kEpsilon ? std::cbrt(t) : (24389.0 / 27 * t + 16) / 116;
}

}  // namespace

Rgb class_colour(int n) {
  return hex(kClassHex[std::max(n, 0) % kClassHues]);
}

int class_style(int n) {
  return std::max(n, 0) / kClassHues % kClassStyles;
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

Lab to_lab(Rgb c) {
  double r = linear(c.r), g = linear(c.g), b = linear(c.b);
  // sRGB to XYZ, each over the D65 white's.
  double x = (0.4124 * r + 0.3576 * g + 0.1805 * b) / 0.95047;
  double y = 0.2126 * r + 0.7152 * g + 0.0722 * b;
  double z = (0.0193 * r + 0.1192 * g + 0.9505 * b) / 1.08883;
  double fx = lab_f(x), fy = lab_f(y), fz = lab_f(z);
  return {116 * fy - 16, 500 * (fx - fy), 200 * (fy - fz)};
}

double delta_e(Rgb x, Rgb y) {
  Lab p = to_lab(x), q = to_lab(y);
  return std::hypot(p.l - q.l, p.a - q.a, p.b - q.b);
}

}  // namespace plots
