// The "run info" window that the Bars and Trace forms show while they are
// edited, and the block it lists: the class count of the loaded block, then one row per class in
// use (size, label with genotypes, and max or size x max by the axis).
#pragma once

#include <optional>
#include <string>

#include "displays/population.h"
#include "platform/kit/forms.h"

namespace displays {

// The forms' values the window is loaded and listed with.
struct RunInfoView {
  std::string directory;      // the run directory
  int genotypes = 0;          // run_info.g wanted; cleared where only run_info reads
  bool next_block = false;    // the next block (update display), else the whole-run block
  Axis axis = Axis::kNone;    // max (pop) or size x max (inst) listed and scaled by
  std::optional<int> update;  // set by the load: the block's update interval, if one was read
};

// The first block of the view's summary, read into population with species
// set to its class count, as both forms read it before they show the
// window, with at most nbr classes in use (the Bars form's bar count).
// False, after the error window, without a summary.
bool run_info_load(RunInfoView& view, double nbr);

// Opens the window at row 1, column 56 with a page of num_sp + 1 rows, of
// which shown_rows are visible, cols wide, and lists population.sp in it.
// Returns its handle; the caller deletes it.
int run_info_window(int shown_rows, int cols, int count, const RunInfoView& view);

// The window as the forms keep it in w (-1 while none is open): closed, or
// opened anew for the block just loaded, the form's window shown over it
// again.
void run_info_close(int& w);
void run_info_replace(int& w,
                      int shown_rows,
                      int cols,
                      const kit::TRANSACTION& tp,
                      const RunInfoView& view);

}  // namespace displays
