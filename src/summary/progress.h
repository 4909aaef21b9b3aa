// How a replay reports progress without knowing who shows it: the Run Info
// and Fragment windows, the batch commands' progress line, or nobody (tests).
// The free-memory figure that the windows show is kept here too.
#pragma once

#include <cstdint>

namespace summary {

class Progress {
 public:
  virtual ~Progress() = default;
  // The time of every 100th event, starting with the first.
  virtual void show_time(std::uint32_t ctime, std::uint32_t time) = 0;
  // After every allocation of the trees and every block written.
  virtual void show_memory() {}
  // The series has ended; blocks may still be written.
  virtual void done() {}
};

// Progress that nobody sees.
class NoProgress : public Progress {
 public:
  void show_time(std::uint32_t, std::uint32_t) override {}
};

// The "coreleft" figure: the machine's available memory in MiB. Bytes or KiB
// of a machine with gigabytes no longer fit the six digits of the window; in
// MiB they do up to a terabyte. Read at most every 50 ms, because the trees
// report after every allocation and reading the figure costs a system call.
unsigned long coreleft_mib();

}  // namespace summary

namespace summary {

// One line on standard error that the batch commands rewrite in place, at
// most ten times a second, with the time and, when memory reports come, the
// free memory; erased when the series ends.
class LineProgress : public Progress {
 public:
  explicit LineProgress(bool show_memory) : memory_(show_memory) {}
  ~LineProgress() override { done(); }
  void show_time(std::uint32_t ctime, std::uint32_t time) override;
  void show_memory() override;
  void done() override;

 private:
  void print(bool force);

  bool memory_;              // the command reports memory (Run Info does)
  bool shown_ = false;       // a line is on the terminal
  bool ended_ = false;       // the series has ended; nothing more is shown
  std::uint32_t ctime_ = 0;  // the last time reported
  std::uint32_t time_ = 0;
  unsigned long coreleft_ = 0;   // the last memory figure, MiB
  std::int64_t last_print_ = 0;  // when the line was last written, ms
};

}  // namespace summary
