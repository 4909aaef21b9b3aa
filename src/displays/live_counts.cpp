// A class is keyed by its size above its label's three letters, so that the
// key alone gives back the record's name.
#include "displays/live_counts.h"

#include <algorithm>
#include <string>

namespace displays {

// Puts the size in bits 24 and up and the letters in the low 24: size 80 with label "abc" gives 80
// << 24 | 0x616263. Without genotypes, or when the label is no event label, the low bits stay 0,
// which block() lists as "---".
std::uint64_t LiveCounts::key(std::uint32_t size, const char* label) const {
  std::uint64_t k = std::uint64_t{size} << 24;
  if (genotypes_ && rundata::is_event_label(std::string_view(label, 3))) {
    // The casts to unsigned char keep a negative char from being sign-extended over the size bits.
    k |= std::uint64_t{static_cast<unsigned char>(label[0])} << 16 |
         std::uint64_t{static_cast<unsigned char>(label[1])} << 8 |
         static_cast<unsigned char>(label[2]);
  }
  return k;
}

void LiveCounts::count(const rundata::last_out& lo) {
  Class& c = classes_[key(lo.size, lo.label)];
  c.count += lo.bd == 'b' ? 1 : -1;
  c.max = std::max(c.max, c.count);
  c.min = std::min(c.min, c.count);
}

void LiveCounts::set(std::int32_t size, const char* label, std::int32_t count) {
  Class& c = classes_[key(static_cast<std::uint32_t>(size), label)];
  c.count = count;
  // The window's extremes take the new count in but are not restarted: a class first met here with
  // 5 gets max 5 and min 0.
  c.max = std::max(c.max, count);
  c.min = std::min(c.min, count);
}

rundata::SummaryBlock LiveCounts::block(std::uint32_t ctime, std::uint32_t time, int update) {
  rundata::SummaryBlock b;
  b.header = {0, ctime, time, update};
  for (auto it = classes_.begin(); it != classes_.end();) {
    Class& c = it->second;
    if (c.max > 0) {
      rundata::SummaryRecord r;
      r.size = static_cast<int>(it->first >> 24);
      const std::uint32_t letters = it->first & 0xFFFFFF;
      r.label = letters == 0
                    ? "---"
                    : std::string{static_cast<char>(letters >> 16), static_cast<char>(letters >> 8),
                                  static_cast<char>(letters)};
      r.min = c.min;
      r.max = c.max;
      r.end = r.beg = c.count;
      b.records.push_back(std::move(r));
    }
    // Erased only after its record is made, so a class that died out in this window is still
    // listed once.
    if (c.count == 0) {
      it = classes_.erase(it);
      continue;
    }
    c.min = c.max = c.count;
    ++it;
  }
  // The map has no useful order of its own; size and label settle equal peaks.
  std::sort(b.records.begin(), b.records.end(), [](const auto& x, const auto& y) {
    if (x.max != y.max) {
      return x.max > y.max;
    }
    return x.size != y.size ? x.size < y.size : x.label < y.label;
  });
  b.header.num_sp = static_cast<int>(b.records.size());
  return b;
}

}  // namespace displays
