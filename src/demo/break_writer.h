// Break files of the demo run: one line per event, the time as a hex delta
// from the previous event and only the fields that changed. The series is
// cut into files of bounded size as the simulator cuts them; every file
// starts with a line in full, so that each can also be replayed on its own.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

#include "demo/model.h"
#include "rundata/series_output.h"

namespace demo {

// The line of event e, delta instructions after the previous event; prev is
// the previous event of the file, or null for a line in full.
std::string break_line(std::uint64_t delta, const Event& e, const Event* prev);

class BreakWriter {
 public:
  // Writes dir/break.1, dir/break.2, ... (break.1.gz, ... when compress);
  // a file ends before its lines would pass max_bytes (it holds at least one).
  BreakWriter(std::string dir, std::size_t max_bytes, bool compress = false);

  // False on a write error, with error() saying which file.
  bool write(const Event& e);
  bool finish() { return out_.finish(); }

  int files() const { return out_.number(); }
  std::string path(int n) const { return out_.path(n); }
  const std::string& error() const { return out_.error(); }

 private:
  rundata::SeriesOutput out_;
  std::size_t max_bytes_;
  std::uint64_t last_time_ = 0;
  Event last_{};
};

}  // namespace demo
