// t_read over the lines of one input, the record and both flags carried from
// line to line as a replay carries them, and the fragment-header readers on
// the lines that t_read hands back. The record must stay well formed, and a
// line refused as outside the format must leave it as it was.
#include <cstring>
#include <string_view>

#include "rundata/break_reader.h"

namespace {

bool same(const rundata::last_out& a, const rundata::last_out& b) {
  return a.time == b.time && a.ctime == b.ctime && a.bd == b.bd && a.size == b.size &&
         std::memcmp(a.label, b.label, sizeof a.label) == 0;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::string_view rest(reinterpret_cast<const char*>(data), size);
  rundata::last_out lo;
  int first = 1;
  int genotypes = 0;
  while (!rest.empty()) {
    std::size_t nl = rest.find('\n');
    std::size_t len = nl == std::string_view::npos ? rest.size() : nl + 1;
    std::string_view line = rest.substr(0, len);
    rest.remove_prefix(len);

    const rundata::last_out before = lo;
    const int first_before = first;
    const int genotypes_before = genotypes;
    int r = rundata::t_read(line, lo, first, genotypes);
    if (r != rundata::kEventLine &&
        (!same(before, lo) || first != first_before || genotypes != genotypes_before)) {
      __builtin_trap();
    }
    if (lo.time >= 1000000 || lo.label[3] != '\0' || (genotypes != 0 && genotypes != 1)) {
      __builtin_trap();
    }
    if (r == rundata::kEventLine && genotypes == 1 && !rundata::is_event_label(lo.label)) {
      __builtin_trap();
    }
    if (r == rundata::kHeaderLine) {
      rundata::read_fragment_header(line);
    }
    if (auto p = rundata::read_population_line(line)) {
      if (p->label[3] != '\0' || p->size < 0 || p->count < 0) {
        __builtin_trap();
      }
    }
    rundata::event_delta(line);
  }
  return 0;
}
