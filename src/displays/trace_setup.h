// The Trace command's values and the parts of its set-up that are plain
// rules: the one check of its values (the form's fields and the batch
// command's options alike), the text layout per screen height, the proposal
// of two classes from a loaded summary block, and reading a size typed into
// the form. Start at trace_check.
#pragma once

#include <optional>
#include <string>

#include "displays/population.h"
#include "rundata/follow.h"
#include "shell/fields.h"

namespace displays {

// Text layout of the trace display, in pixels (bti and tim in character cells).
struct tracest {
  int csz = 0;  // character cell size, text magnification times 8
  int lbd = 0;  // left margin of the label line
  int tbd = 0;  // top of the label line
  int bti = 0;  // cell where the time value starts, after "T = "
  int tim = 0;  // width of the time value in cells
};

// What the Trace command runs with.
struct TraceValues {
  std::string directory = shell::kDefaultDirectory;  // the run directory
  std::string ifile = "break.1";                     // first break file of the run
  std::string gen_x = "80aaa";                       // the x class: size, then label with genotypes
  std::string gen_y = "45aaa";                       // the y class
  std::string axes = "pop";                          // "pop" or "inst"
  float shrink = 1;                                  // plot size factor
  int genotypes = 1;  // separate genotypes: use run_info.g, match labels
  double bars = 24;   // classes of a block in use: the Bars form's bar count
  // Follow the run as it is written, at the console: no summary is read,
  // the scales are the classes' highest counts so far, taken again every
  // live_window millions of instructions and whenever the path leaves them.
  std::optional<rundata::FollowOptions> live;
  int live_window = 0;
};
inline constexpr int kTraceFields = 7;
// Field 0 the directory, 2 and 3 the classes, which the whole-run block of
// the run summary must hold (a summary that cannot be read is left to the
// replay to report), 4 the axis.
kit::Refusal trace_check(const TraceValues& v, int field);

// The layout of 480- and 200-line screens; other heights have none (zeros).
tracest tracest_setup(float y_res);

// One class of the trace: a size and, with genotypes, its label.
struct TraceClass {
  int size = 0;
  std::string label;  // at most 3 letters; empty without genotypes
};
// The class a size field's text names: its size, then with genotypes its
// label cut to 3 letters. Nothing when the text has no size.
std::optional<TraceClass> trace_parse_class(const std::string& text, int genotypes);
// The class as the size fields show it: "%d%s" with genotypes, "%d" without.
std::string trace_class_text(int size, const std::string& label, int genotypes);

// The x and y classes proposed from entries 0 and 1 of sp, as the size
// fields show them with genotypes or without: a size above 56 goes on x when the other is below 57,
// else entry 0 is x.
struct TraceProposal {
  std::string gen_x;
  std::string gen_y;
};
TraceProposal trace_propose(int genotypes);
// The shrink transform of the trace plot: the unit square scaled by shrink,
// centred across, its top edge kept at world y = 1.
void trace_set_shrink(float shrink);

}  // namespace displays
