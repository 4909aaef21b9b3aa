// The reader tells the fields of a short line apart by their form (a digit
// word is a size, a one-letter word the kind, else a label), so each of the
// eight combinations of changed fields has exactly one spelling here.
#include "cli/demo/break_writer.h"

#include <cinttypes>
#include <cstdio>

#include "platform/files/paths.h"

namespace cli::demo {

std::string break_line(std::uint64_t delta, const Event& e, const Event* prev) {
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

BreakWriter::BreakWriter(std::string dir, std::size_t max_bytes)
    : dir_(std::move(dir)), max_bytes_(max_bytes) {}

bool BreakWriter::open_next() {
  if (number_ > 0 && !out_.commit()) {
    error_ = "cannot write " + files::series_file(dir_, "break", number_);
    return false;
  }
  ++number_;
  std::string path = files::series_file(dir_, "break", number_);
  if (!out_.open(path)) {
    error_ = "cannot create " + path;
    return false;
  }
  bytes_ = 0;
  file_started_ = false;
  return true;
}

bool BreakWriter::write(const Event& e) {
  if (number_ == 0 && !open_next()) {
    return false;
  }
  std::uint64_t delta = e.time - last_time_;
  std::string line = break_line(delta, e, file_started_ ? &last_ : nullptr);
  if (file_started_ && bytes_ + line.size() > max_bytes_) {
    if (!open_next()) {
      return false;
    }
    line = break_line(delta, e, nullptr);
  }
  if (std::fputs(line.c_str(), out_.stream()) == EOF) {
    error_ = "cannot write " + files::series_file(dir_, "break", number_);
    return false;
  }
  bytes_ += line.size();
  last_time_ = e.time;
  last_ = e;
  file_started_ = true;
  return true;
}

bool BreakWriter::finish() {
  if (number_ == 0 && !open_next()) {
    return false;
  }
  if (!out_.commit()) {
    error_ = "cannot write " + files::series_file(dir_, "break", number_);
    return false;
  }
  return true;
}

}  // namespace cli::demo
