// Geometry of the bar chart: where bar i lies, where a class's bar ends for
// its count, and the layout tables per screen height. Pure arithmetic over
// bar_geometry, so the replay, the batch command and the tests share it.
#pragma once

#include <algorithm>

#include "displays/population.h"

namespace displays {

// Geometry of the bar chart; see barst_setup. Lengths in pixels.
struct barst {
  float csz = 16;  // width of one character cell of the labels
  float bwd = 14;  // thickness of a bar
  float sbb = 4;   // gap between two bars
  float lbd = 10;  // left border: x of the labels and of the time line
  float tbd = 10;  // top border: y of the time line
  float thd = 40;  // y of the top of the first bar
  float nsz = 8;   // digits of the largest size shown
  float nge = 5;   // characters of a genotype label (3, or 0 without genotypes)
  float nch = 79;  // characters of a bar label, nsz + nge
  float inb = 0;   // gap between the label column and the bars
  float bas = 0;   // x of the left end of every bar
};
// The chart's geometry, set as a replay starts and at each block it
// charts; lives for the program run.
extern barst bar_geometry;

// Pixel rows of bar i (0 at the top), both inclusive; its label is written
// at (trunc(lbd), top).
struct BarRows {
  int top = 0;
  int bottom = 0;
};

// Sets bar_geometry from the screen height, the bars wanted (nbr) and
// whether the labels carry genotypes; heights other than 480 and 200 keep
// the geometry as it is.
void barst_setup(float y_res, double nbr, bool genotypes);
BarRows bar_rows(int i);
// The label column's width from the largest size shown: nsz, nch and bas.
void bars_set_label_width(int first_size);
// Pixels per unit of the x-axis, fitted so that a class at max_max ends
// 4 pixels short of the right edge. A zero scale (an empty block, all
// maxima 0) is taken as 1, so the chart stays drawable.
float bars_scale(float x_res, float max_max);
// The column just right of the filled part of the bar of s: its count (times
// its size in instruction mode) scaled by bxln from the bar base. Kept within
// the 16-bit range of xpo.
// Inline: it runs for every event of a replay.
inline int bar_end(const species& s, std::int32_t num, float bxln, bool inst) {
  float base = static_cast<float>(static_cast<int>(bar_geometry.bas));
  float xp = inst ? static_cast<float>(num) * bxln * static_cast<float>(s.size) + base
                  : static_cast<float>(num) * bxln + base;
  return static_cast<int>(std::clamp(xp, -32768.0f, 32767.0f));
}
inline int bar_end(const species& s, float bxln, bool inst) {
  return bar_end(s, s.num, bxln, inst);
}

}  // namespace displays
