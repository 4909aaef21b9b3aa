// The block decoder in every way this CPU has, on the same bytes: each way
// must give the same events, the same first sight of each field and the
// same verdict as the scalar way, and the events must be those t_read gives
// line by line; so too on from a record before the text. The first byte
// picks the label flag; the rest is the text.
#include <cstring>
#include <string_view>
#include <vector>

#include "rundata/later_lines.h"

namespace {

bool same(const rundata::last_out& a, const rundata::last_out& b) {
  return a.time == b.time && a.ctime == b.ctime && a.bd == b.bd && a.size == b.size &&
         std::memcmp(a.label, b.label, sizeof a.label) == 0;
}

// The checks of one decoding: from a record at 0 (before null), or on from
// before.
void check(const std::vector<char>& text,
           std::size_t length,
           int genotypes,
           const rundata::last_out* before) {
  rundata::LaterLines scalar;
  const bool ok = rundata::decode_later_lines(text.data(), length, genotypes, scalar,
                                              rundata::Simd::kScalar, before);
  for (rundata::Simd simd : {rundata::Simd::kSse2, rundata::Simd::kAvx2, rundata::Simd::kAvx512}) {
    if (!rundata::simd_available(simd)) {
      continue;
    }
    rundata::LaterLines other;
    if (rundata::decode_later_lines(text.data(), length, genotypes, other, simd, before) != ok ||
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

  // t_read line by line from the same record.
  std::string_view rest(text.data(), length);
  rundata::last_out lo = before != nullptr ? *before : rundata::last_out();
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
  check(text, length, genotypes, nullptr);
  // On from a record whose time is above a million, as a fragment header
  // may leave it.
  const rundata::last_out before{4294967000u, 7, 'd', 45, "aab"};
  check(text, length, genotypes, &before);
  return 0;
}
