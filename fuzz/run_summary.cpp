// The run-summary block reader and the loader Bars and Trace put over it:
// every block in turn (update display on), then the whole-run block (update
// display off). The reader must always move on and keep its records within
// what a block announces; the loader within the 55 entries and the bar count.
#include <algorithm>
#include <string>

#include "displays/population.h"
#include "rundata/summary_reader.h"

namespace {

void check_loaded(double nbr) {
  const displays::PopulationBlock& ps = displays::population;
  if (ps.num_sp < 0 || ps.num_sp > displays::kSpMax || ps.num_sp > static_cast<int>(nbr) ||
      ps.species < 0) {
    __builtin_trap();
  }
  for (const displays::species& s : ps.sp) {
    if (s.label[3] != '\0') {
      __builtin_trap();
    }
  }
}

void read_every_block(const std::string& text) {
  using Status = rundata::SummaryRead::Status;
  rundata::SummaryCursor cursor(text);
  int last_line = 0;
  for (;;) {
    rundata::SummaryRead read = cursor.next();
    if (read.status == Status::kEnd) {
      break;
    }
    const bool no_block = read.status == Status::kNotHeader || read.status == Status::kOutOfRange;
    int at = no_block ? read.line : read.block.line;
    if (at <= last_line) {
      __builtin_trap();  // every call passes at least its header line
    }
    last_line = at;
    if (read.block.records.size() >
        static_cast<std::size_t>(std::max(read.block.header.num_sp, 0))) {
      __builtin_trap();
    }
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::string text(reinterpret_cast<const char*>(data), size);
  read_every_block(text);
  displays::population_reset();
  displays::PopulationBlock& ps = displays::population;
  const double nbr = static_cast<double>(size % 57);
  const displays::Axis axis = size % 2 == 0 ? displays::Axis::kPop : displays::Axis::kInst;
  displays::population_open_text(text, "run_info");
  // Each successful call consumes its header line at least, so this ends.
  while (displays::species_array_setup(&ps.species, nbr, true, axis)) {
    check_loaded(nbr);
    displays::population_sort();
    displays::population_sort(axis);
  }
  displays::population_open_text(text, "run_info");  // from the start again
  if (displays::species_array_setup(&ps.species, nbr, false, axis)) {
    check_loaded(nbr);
  }
  displays::population_close_summary();
  return 0;
}
