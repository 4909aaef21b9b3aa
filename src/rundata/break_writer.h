// Writing break files (the demo run writes its own): one line per event,
// the time as a hex delta from the previous event and only the fields that
// changed, as the break-line reader beside it decodes them. The series is
// cut into files of bounded size as the simulator cuts them; every file
// starts with a line in full, so that each can also be replayed on its own.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

#include "rundata/series_output.h"

namespace rundata {

// One birth or death, at a time in instructions since the start of the run.
struct BreakEvent {
  std::uint64_t time = 0;
  char bd = 'b';
  std::uint16_t size = 0;
  std::uint16_t label = 0;  // genotype number: 1 is "aaa", 0 none ("---")
};

// The three letters of genotype number label: 1 "aaa", 2 "aab", ... 17576
// "zzz"; "---" for 0.
std::string label_text(std::uint16_t label);

// The line of event e, delta instructions after the previous event; prev is
// the previous event of the file, or null for a line in full.
std::string break_line(std::uint64_t delta, const BreakEvent& e, const BreakEvent* prev);

class BreakWriter {
 public:
  // Writes dir/break.1, dir/break.2, ... (break.1.gz, ... when compress);
  // a file ends before its lines would pass max_bytes (it holds at least one).
  // growing: the files are written in place and flush() sends the lines on.
  BreakWriter(std::string dir, std::size_t max_bytes, bool compress = false, bool growing = false);

  // False on a write error, with error() saying which file.
  bool write(const BreakEvent& e);
  bool finish() { return out_.finish(); }
  bool flush() { return out_.flush(); }

  int files() const { return out_.number(); }
  std::string path(int n) const { return out_.path(n); }
  const std::string& error() const { return out_.error(); }

 private:
  SeriesOutput out_;
  std::size_t max_bytes_;
  std::uint64_t last_time_ = 0;
  BreakEvent last_{};
};

}  // namespace rundata
