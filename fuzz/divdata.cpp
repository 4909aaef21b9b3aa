// The diversity series reader as the Diversity plot uses it: the input is
// cut into divdat.1 to divdat.3, whose first byte chooses the binary or the
// text form, and every record is read in turn.
#include <cmath>
#include <string>

#include "displays/divdata.h"
#include "fuzz_input.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  fuzz::clear_work_dir();
  auto files = fuzz::split_files(data, size, 3);
  for (std::size_t i = 0; i < files.size(); ++i) {
    if (!fuzz::write_file("divdat." + std::to_string(i + 1), files[i])) {
      return 0;
    }
  }
  displays::diversity_reset();
  rundata::DivSeries series(displays::diversity);
  if (!series.open(fuzz::work_dir(), "divdat.1")) {
    return 0;
  }
  // No more records than bytes: a reader that returns records forever hangs here.
  for (std::size_t n = 0; series.next(); ++n) {
    if (n > size) {
      __builtin_trap();
    }
    for (int v = 1; v <= displays::kDivVariables; ++v) {
      displays::putout(v);
    }
  }
  return 0;
}
