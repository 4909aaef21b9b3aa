// The counts of a run followed as it is written, for the displays that take
// their scales from a run summary: no summary of a growing run exists, so
// every class is counted as the events come, and at each window a block is
// made of the counts so far, as run_info would list it (every class whose
// highest count in the window is above 0, by decreasing highest count).
// Start at LiveCounts::block.
#pragma once

#include <cstdint>
#include <unordered_map>

#include "rundata/break_reader.h"
#include "rundata/summary_reader.h"

namespace displays {

class LiveCounts {
 public:
  // genotypes: classes are genotypes (size and label), else sizes.
  explicit LiveCounts(bool genotypes) : genotypes_(genotypes) {}

  // One event: a birth adds one, anything else takes one away, as Run Info
  // counts them.
  void count(const rundata::last_out& lo);
  // A fragment header's population line: the class's count from then on.
  void set(std::int32_t size, const char* label, std::int32_t count);
  // The block of the window that ends now, starting at (ctime, time) with
  // the window length update: beg is each class's count now, min and max
  // those of the window. The next window starts from the counts now.
  rundata::SummaryBlock block(std::uint32_t ctime, std::uint32_t time, int update);

 private:
  struct Class {
    std::int32_t count = 0;  // living now
    std::int32_t min = 0;    // lowest in the window
    std::int32_t max = 0;    // highest in the window
  };
  std::uint64_t key(std::uint32_t size, const char* label) const;

  bool genotypes_;
  std::unordered_map<std::uint64_t, Class> classes_;  // by size and label, see key()
};

}  // namespace displays
