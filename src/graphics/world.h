// World-coordinate plotting for the x/y displays: a point of the unit square
// goes through the shrink transform (rotr), the view window onto a virtual
// 640 x 480 screen with equal scale on both axes, and the scale to the real
// screen (coords); sline and cline then move or draw there. All of it is in
// single precision. The shared plot state is PlotState.
#pragma once

namespace graphics {

struct point {
  float x = 0;
  float y = 0;
};

struct PlotState {
  float xnpl = 0;  // lower bound of the x data
  float xxpl = 1;  // upper bound of the x data
  float ynpl = 0;  // lower bound of the y data
  float yxpl = 1;  // upper bound of the y data
  float xlpl = 1;  // length of the x range: a value v plots at (v - xnpl) / xlpl
  float ylpl = 1;  // length of the y range
  float xln = 1;   // shrink scale across
  float yln = 1;   // shrink scale up
  float xo = 0;    // shrink offset across
  float yo = 0;    // shrink offset up
  // View window in world units; the displays set it on first use, and these
  // start values are theirs, so the width and height are positive throughout.
  float xnvf = -0.05f;  // left
  float xxvf = 1.05f;   // right
  float ynvf = -0.05f;  // bottom
  float yxvf = 1.1f;    // top
};

extern PlotState plot;

// Back to program start, for tests.
void plot_reset();

// The shrink-transformed point.
point rotr(const point* p);
// The screen position of a shrink-transformed point, in fractional pixels.
point coords(const point* p);
// Move to, or draw a line in the current colour to, world point p. A point
// that does not map to a number (a range of length 0) is skipped.
void sline(const point* p);
void cline(const point* p);

}  // namespace graphics
