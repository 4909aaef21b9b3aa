// The range file reader as the Diversity plot calls it: a pair of distinct
// variables, then one variable on both axes, whose one line must set both.
#include <string>

#include "rundata/diversity_series.h"
#include "fuzz_input.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  fuzz::clear_work_dir();
  if (!fuzz::write_file("divrange", std::string_view(reinterpret_cast<const char*>(data), size))) {
    return 0;
  }
  std::string path = fuzz::work_dir() + "/divrange";
  float xn = 0, xx = 1, yn = 0, yx = 1;
  rundata::divrange_read(path, "Time", "GenoDiv", xn, xx, yn, yx);
  float an = 0, ax = 1, bn = 0, bx = 1;
  rundata::divrange_read(path, "NumCell", "NumCell", an, ax, bn, bx);
  // NaN compares unequal to itself: compare the bits' meaning instead.
  auto same = [](float a, float b) { return a == b || (a != a && b != b); };
  if (!same(an, bn) || !same(ax, bx)) {
    __builtin_trap();
  }
  return 0;
}
