// The reader tells the fields of a short line apart by their form (a digit
// word is a size, a one-letter word the kind, else a label), so each of the
// eight combinations of changed fields has exactly one spelling here.
#include "rundata/break_writer.h"

#include <cinttypes>
#include <cstdio>

#include "rundata/run_files.h"

namespace rundata {

std::string label_text(std::uint16_t label) {
  if (label == 0) {
    return "---";
  }
  int n = label - 1;
  std::string text(3, 'a');
  for (int i = 2; i >= 0; --i) {
    text[i] = static_cast<char>('a' + n % 26);
    n /= 26;
  }
  return text;
}

std::string break_line(std::uint64_t delta, const BreakEvent& e, const BreakEvent* prev) {
  char buf[64];
  int n = std::snprintf(buf, sizeof buf, "%" PRIx64, delta);
  std::string line(buf, static_cast<std::size_t>(n));
  bool full = prev == nullptr;
  if (full || prev->bd != e.bd) {
    line += ' ';
    line += e.bd;
  }
  if (full || prev->size != e.size) {
    line += ' ';
    line += std::to_string(e.size);
  }
  if (full || prev->label != e.label) {
    line += ' ';
    line += label_text(e.label);
  }
  line += '\n';
  return line;
}

BreakWriter::BreakWriter(std::string dir, std::size_t max_bytes, bool compress, bool growing)
    : out_(std::move(dir), kBreakBase, compress, growing), max_bytes_(max_bytes) {}

bool BreakWriter::write(const BreakEvent& e) {
  std::uint64_t delta = e.time - last_time_;
  bool started = out_.number() > 0 && out_.bytes() > 0;
  std::string line = break_line(delta, e, started ? &last_ : nullptr);
  if (!started || out_.bytes() + line.size() > max_bytes_) {
    if ((out_.number() == 0 || started) && !out_.next()) {
      return false;
    }
    line = break_line(delta, e, nullptr);
  }
  if (!out_.put(line)) {
    return false;
  }
  last_time_ = e.time;
  last_ = e;
  return true;
}

}  // namespace rundata
