// The Trace command's values and the parts of its set-up that are plain
// rules: the text layout per screen height, the proposal of two classes from
// a loaded summary block, and reading the sizes typed into the form.
#pragma once

#include <string>

#include "displays/population.h"

namespace displays {

// Text layout of the trace display, in pixels (bti and tim in character cells).
struct tracest {
  int csz = 0;  // character cell size, text magnification times 8
  int lbd = 0;  // left margin of the label line
  int tbd = 0;  // top of the label line
  int bti = 0;  // cell where the time value starts, after "T = "
  int tim = 0;  // width of the time value in cells
};

// The Trace form's values; they live for the program run.
struct TraceState {
  int first = 1;                // the command's first use is still to come
  std::string gen_x = "80aaa";  // text of the x size field: size, then label with genotypes
  std::string gen_y = "45aaa";  // text of the y size field
  int siz_x = 80;               // size of the x class
  int siz_y = 45;               // size of the y class
  std::string lab_x = "aaa";    // label of the x class (at most 3 letters)
  std::string lab_y = "aaa";    // label of the y class
  std::string axes = "pop";     // text of the axis field, "pop" or "inst"
  std::string shrink_text;      // the shrink factor as the form edits it ("%g")
  tracest tr;                   // text layout, set by tracest_setup
};
extern TraceState trace_state;
void trace_reset();

// Sets tr for 480- and 200-line screens; other heights keep it as it is.
void tracest_setup(float y_res);
// Proposes the x and y classes from entries 0 and 1 of sp: a size above 56
// goes on x when the other is below 57, else entry 0 is x. Rewrites gen_x
// and gen_y ("%d%s" with genotypes, "%d" without).
void trace_propose();
// The shrink transform of the trace plot: the unit square scaled by shrink,
// centred across, its top edge kept at world y = 1.
void trace_set_shrink(float shrink);
// Reads siz_x/lab_x and siz_y/lab_y back from the size fields' texts; a
// text without a size keeps the class it had. Labels are cut to 3 letters.
void trace_parse_sizes();

}  // namespace displays
