// The block decoder in every way this CPU has, on the same bytes: each way
// must give the same events, the same first sight of each field and the
// same verdict as the scalar way, and the events must be those t_read gives
// line by line. The first byte picks the label flag; the rest is the text.
#include <cstring>
#include <string_view>
#include <vector>

#include "rundata/later_lines.h"

namespace {

bool same(const rundata::last_out& a, const rundata::last_out& b) {
  return a.time == b.time && a.ctime == b.ctime && a.bd == b.bd && a.size == b.size &&
         std::memcmp(a.label, b.label, sizeof a.label) == 0;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size == 0) {
    return 0;
  }
  const int genotypes = data[0] & 1;
  std::vector<char> text(reinterpret_cast<const char*>(data) + 1,
                         reinterpret_cast<const char*>(data) + size);
  const std::size_t length = text.size();
  text.resize(length + rundata::kLaterLinesPadding, '\0');

  rundata::LaterLines scalar;
  const bool ok = rundata::decode_later_lines(text.data(), length, genotypes, scalar,
                                              rundata::Simd::kScalar);
  for (rundata::Simd simd : {rundata::Simd::kSse2, rundata::Simd::kAvx2}) {
    if (!rundata::simd_available(simd)) {
      continue;
    }
    rundata::LaterLines other;
    if (rundata::decode_later_lines(text.data(), length, genotypes, other, simd) != ok ||
        other.events.size() != scalar.events.size() ||
        std::memcmp(other.known, scalar.known, sizeof other.known) != 0) {
      __builtin_trap();
    }
    for (std::size_t i = 0; i < other.events.size(); ++i) {
      if (!same(other.events[i], scalar.events[i])) {
        __builtin_trap();
      }
    }
  }

  // t_read line by line from a record at 0.
  std::string_view rest(text.data(), length);
  rundata::last_out lo;
  std::size_t n = 0;
  bool all_events = true;
  while (!rest.empty()) {
    std::size_t nl = rest.find('\n');
    std::size_t len = nl == std::string_view::npos ? rest.size() : nl + 1;
    int first = 0, g = genotypes;
    int kind = rundata::t_read(rest.substr(0, len), lo, first, g);
    rest.remove_prefix(len);
    if (kind == rundata::kBlankLine) {
      continue;
    }
    if (kind != rundata::kEventLine) {
      all_events = false;
      break;
    }
    if (n >= scalar.events.size() || !same(lo, scalar.events[n])) {
      __builtin_trap();
    }
    ++n;
  }
  if (n != scalar.events.size() || ok != all_events) {
    __builtin_trap();
  }
  return 0;
}
