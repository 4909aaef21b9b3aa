// Loading and listing the block of the run info window. Counts are written
// as the classic formats had them: max as unsigned, size x max as long.
#include "displays/run_info_window.h"

#include <cstdint>

#include "displays/display_driver.h"
#include "displays/messages.h"
#include "displays/population.h"
#include "platform/kit/kit.h"
#include "shell/windows.h"

namespace displays {

bool run_info_load(RunInfoView& view, double nbr) {
  if (!population_open_summary(view.directory, view.genotypes)) {
    display_error(msg::kRunInfoNotFound);
    return false;
  }
  int count = 0;
  if (species_array_setup(&count, nbr, view.next_block, view.axis)) {
    view.update = population.update;
  }
  population_close_summary();
  population.species = count;
  return true;
}

// A negative handle means no window, so closing twice is harmless.
void run_info_close(int& w) {
  if (w >= 0) {
    kit::vdelete(w, 0);
    w = -1;
  }
}

void run_info_replace(int& w,
                      int shown_rows,
                      int cols,
                      const kit::TRANSACTION& tp,
                      const RunInfoView& view) {
  run_info_close(w);
  w = run_info_window(shown_rows, cols, population.species, view);
  if (tp.window >= 0) {
    kit::visible(tp.window, 1, 1);
  }
}

int run_info_window(int shown_rows, int cols, int count, const RunInfoView& view) {
  const PopulationBlock& ps = population;
  int w =
      shell::wigenlp(1, 56, ps.num_sp + 1, cols, shown_rows, cols, kit::kFrameSingle, "run info");
  kit::vatputf(w, 0, 1, "species = %i", count);
  for (int i = 0; i < ps.num_sp; ++i) {
    const species& s = ps.sp[i];
    kit::vatputf(w, i + 1, 1, "%5d", s.size);
    if (view.genotypes) {
      kit::vatputf(w, i + 1, 6, "%s", s.label);
    }
    if (view.axis == Axis::kPop) {
      // "%u" of the 16-bit field: a negative count in its range shows as it
      // always did; a count past it shows whole.
      const bool in_16_bits = s.max >= INT16_MIN && s.max <= INT16_MAX;
      kit::vatputf(w, i + 1, 10, "%ld",
                   in_16_bits ? long{static_cast<std::uint16_t>(s.max)} : long{s.max});
    } else if (view.axis == Axis::kInst) {
      kit::vatputf(w, i + 1, 10, "%ld", static_cast<long>(s.min));
    }
  }
  kit::visible(w, 1, 0);
  return w;
}

}  // namespace displays
