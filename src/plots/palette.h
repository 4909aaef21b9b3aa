// The colours of the figures, chosen to stay apart in grey print and for the
// common kinds of colour blindness: the Okabe-Ito set for classes (with its
// tints once the set is used up) and viridis for time, early to late.
#pragma once

namespace plots {

struct Rgb {
  double r = 0;  // each 0..1
  double g = 0;
  double b = 0;
};

// The colour of the n-th class (n from 0): the seven Okabe-Ito hues, then
// the same hues as lighter tints, and so on round.
Rgb class_colour(int n);
// The band of everything not shown on its own.
Rgb other_colour();
// Axes, ticks and text.
Rgb ink_colour();
// Viridis at f, 0 (early, dark violet) to 1 (late, yellow); f is clamped.
Rgb viridis(double f);

}  // namespace plots
