// The run-summary block loader as Bars and Trace use it: every block in
// turn (update display on), then the whole-run block (update display off),
// then get_total alone, over an input read through a stream in memory. The
// loader must stay inside the 55 entries and the bar count it was given.
#include <cstdio>

#include "displays/population.h"

namespace {

void check_loaded() {
  const displays::PopulationState& ps = displays::population;
  if (ps.num_sp < 0 || ps.num_sp > displays::kSpMax || ps.num_sp > static_cast<int>(ps.bs.nbr) ||
      ps.species < 0) {
    __builtin_trap();
  }
  for (const displays::species& s : ps.sp) {
    if (s.label[3] != '\0') {
      __builtin_trap();
    }
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size == 0) {
    return 0;  // fmemopen wants at least one byte; an empty file reads as no header
  }
  displays::population_reset();
  shell::shared_reset();
  displays::PopulationState& ps = displays::population;
  ps.bs.nbr = static_cast<double>(size % 57);
  shell::shared.pop = size % 2 == 0;
  shell::shared.inst = !shell::shared.pop;
  ps.info = fmemopen(const_cast<std::uint8_t*>(data), size, "r");
  if (ps.info == nullptr) {
    return 0;
  }
  shell::shared.udisplay = 1;
  // Each successful call consumes its header line at least, so this ends.
  while (displays::species_array_setup(&ps.species)) {
    check_loaded();
    displays::population_sort(displays::spcmp2);
    displays::population_sort(displays::spcmp3);
  }
  std::rewind(ps.info);
  shell::shared.udisplay = 0;
  if (displays::species_array_setup(&ps.species)) {
    check_loaded();
  }
  std::rewind(ps.info);
  char line[100];
  while (displays::get_total(line)) {
  }
  displays::population_close_summary();
  return 0;
}
