// The colours of the figures: twelve qualitative hues for classes, chosen
// so that any two stay at least 20 apart in CIE76 (the Okabe-Ito set,
// readable for the common kinds of colour blindness, and five more), then
// the same hues again in a further line style or hatching; viridis for
// time, early to late.
#pragma once

namespace plots {

struct Rgb {
  double r = 0;  // each 0..1
  double g = 0;
  double b = 0;
};

// The number of class hues before the styles take over.
inline constexpr int kClassHues = 12;
// The number of styles (solid or plain first): with the hues, 108 classes
// that differ in colour or style.
inline constexpr int kClassStyles = 9;

// The colour of the n-th class (n from 0): the twelve hues, round again.
Rgb class_colour(int n);
// The style of the n-th class: 0 for the first twelve (a solid line, a
// plain area), then one more for every round of the hues.
int class_style(int n);
// The band of everything not shown on its own.
Rgb other_colour();
// Axes, ticks and text.
Rgb ink_colour();
// Viridis at f, 0 (early, dark violet) to 1 (late, yellow); f is clamped.
Rgb viridis(double f);

// CIE L*a*b* of an sRGB colour (D65 white), for telling colours apart.
struct Lab {
  double l = 0;
  double a = 0;
  double b = 0;
};
Lab to_lab(Rgb c);
// The CIE76 difference of two colours: the distance of their Lab points.
double delta_e(Rgb x, Rgb y);

}  // namespace plots
