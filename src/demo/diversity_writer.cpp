// Binary records are little-endian, written byte by byte; the text form
// writes the same values with the reader's conversions (times and ages in
// hexadecimal). A record's time step fits 32 bits because records are
// written at least once per million-instruction step of the run.
#include "demo/diversity_writer.h"

#include <cinttypes>
#include <cmath>
#include <cstdio>
#include <cstring>

#include "platform/files/paths.h"

namespace demo {
namespace {

void put_float(std::string& out, float f) {
  std::uint32_t bits;
  std::memcpy(&bits, &f, sizeof bits);
  put32(out, bits);
}

void put_double(std::string& out, double d) {
  std::uint64_t bits;
  std::memcpy(&bits, &d, sizeof bits);
  put32(out, static_cast<std::uint32_t>(bits));
  put32(out, static_cast<std::uint32_t>(bits >> 32));
}

// A bound a little above the largest value, rounded to two significant
// digits so the range file reads well.
double upper_bound(double max) {
  if (max <= 0) {
    return 1;
  }
  double scale = std::pow(10.0, std::floor(std::log10(max)) - 1);
  return std::ceil(max * 1.05 / scale) * scale;
}

}  // namespace

std::string diversity_head(bool text, double start_time) {
  std::string out;
  if (text) {
    // The first two characters double as the format byte and the flag.
    char line[64];
    std::snprintf(line, sizeof line, "11 %.1f\n", start_time);
    return line;
  }
  out += '\0';
  out += '\1';
  put_double(out, start_time);
  return out;
}

std::string diversity_record(bool text, std::int32_t step, const DiversitySample& s) {
  if (text) {
    char line[128];
    std::snprintf(line, sizeof line,
                  "%" PRIx32 " %" PRId32 " %" PRId32 " %f %" PRIx32 " %" PRId32 " %f %" PRIx32 "\n",
                  static_cast<std::uint32_t>(step), s.num_cell, s.num_size,
                  static_cast<double>(s.size_div), static_cast<std::uint32_t>(s.age_size),
                  s.num_geno, static_cast<double>(s.geno_div),
                  static_cast<std::uint32_t>(s.age_geno));
    return line;
  }
  std::string out;
  put32(out, step);
  put32(out, s.num_cell);
  put32(out, s.num_size);
  put_float(out, s.size_div);
  put32(out, s.age_size);
  put32(out, s.num_geno);
  put_float(out, s.geno_div);
  put32(out, s.age_geno);
  return out;
}

void DiversityRanges::add(const DiversitySample& s) {
  auto up = [](double& bound, double v) { bound = std::max(bound, v); };
  up(time, static_cast<double>(s.time));
  up(num_cell, s.num_cell);
  up(num_size, s.num_size);
  up(size_div, s.size_div);
  up(age_size, s.age_size);
  up(num_geno, s.num_geno);
  up(geno_div, s.geno_div);
  up(age_geno, s.age_geno);
}

std::string DiversityRanges::text() const {
  const struct {
    const char* name;
    double max;
  } vars[] = {{"Time", time},        {"NumCell", num_cell}, {"NumSize", num_size},
              {"SizeDiv", size_div}, {"AgeSize", age_size}, {"NumGeno", num_geno},
              {"GenoDiv", geno_div}, {"AgeGeno", age_geno}};
  std::string out;
  for (const auto& v : vars) {
    char line[80];
    std::snprintf(line, sizeof line, "%s 0 %g\n", v.name, upper_bound(v.max));
    out += line;
  }
  return out;
}

DiversityWriter::DiversityWriter(std::string dir, bool text, int records_per_file)
    : dir_(dir), out_(std::move(dir), "divdat"), text_(text), records_per_file_(records_per_file) {}

bool DiversityWriter::write(const DiversitySample& s) {
  if (out_.number() == 0 || records_ == records_per_file_) {
    if (!out_.next() || !out_.put(diversity_head(text_, static_cast<double>(last_time_)))) {
      return false;
    }
    records_ = 0;
  }
  auto step = static_cast<std::int32_t>(s.time - last_time_);
  if (!out_.put(diversity_record(text_, step, s))) {
    return false;
  }
  ++records_;
  last_time_ = s.time;
  ranges_.add(s);
  return true;
}

bool DiversityWriter::finish() {
  if (out_.number() == 0 && !(out_.next() && out_.put(diversity_head(text_, 0)))) {
    return false;
  }
  return out_.finish() && write_whole_file(files::join(dir_, "divrange"), ranges_.text(), error_);
}

}  // namespace demo
