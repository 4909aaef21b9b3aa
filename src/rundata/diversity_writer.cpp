// A record's time step fits 32 bits because records are written at least
// once per million-instruction step of the run.
#include "rundata/diversity_writer.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "platform/files/paths.h"

namespace rundata {
namespace {

// A bound a little above the largest value, rounded to two significant
// digits so the range file reads well.
double upper_bound(double max) {
  // The logarithm below has no finite value at 0, so a variable that never rose above 0 gets the
  // range 0 to 1.
  if (max <= 0) {
    return 1;
  }
  // For 437 the scale is 10, and 458.85 rounds up to 460.
  double scale = std::pow(10.0, std::floor(std::log10(max)) - 1);
  return std::ceil(max * 1.05 / scale) * scale;
}

}  // namespace

std::string diversity_record(bool text, std::int32_t step, const DiversitySample& s) {
  // Both parts are filled by position, so the arguments must keep the field order of siz and gen.
  return div_encode_record(text, siz{step, s.num_cell, s.num_size, s.size_div, s.age_size},
                           gen{s.num_geno, s.geno_div, s.age_geno});
}

void DiversityRanges::add(const DiversitySample& s) {
  // Bounds start at 0 and only rise, so negative values leave no trace.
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

DiversityWriter::DiversityWriter(std::string dir, bool text, int records_per_file, bool growing)
    : dir_(dir),
      out_(std::move(dir), kDivDataBase, false, growing),
      text_(text),
      records_per_file_(records_per_file) {}

bool DiversityWriter::write(const DiversitySample& s) {
  // A file is opened only when a record needs it. Its head carries the previous record's time,
  // from which the next step counts: with two records a file at times 100, 250 and 400, the second
  // file starts at 250 and its first step is 150.
  if (out_.number() == 0 || records_ == records_per_file_) {
    if (!out_.next() || !out_.put(div_encode_head(text_, static_cast<double>(last_time_)))) {
      return false;
    }
    records_ = 0;
  }
  // Times must not decrease, as the subtraction is unsigned.
  auto step = static_cast<std::int32_t>(s.time - last_time_);
  if (!out_.put(diversity_record(text_, step, s))) {
    return false;
  }
  // Count, clock and ranges move on only after the record was accepted.
  ++records_;
  last_time_ = s.time;
  ranges_.add(s);
  return true;
}

bool DiversityWriter::finish() {
  // A run without records still gets a first file, holding just a head that starts at 0.
  if (out_.number() == 0 && !(out_.next() && out_.put(div_encode_head(text_, 0)))) {
    return false;
  }
  return out_.finish() &&
         write_whole_file(files::join(dir_, kDivRangeName), ranges_.text(), error_);
}

bool DiversityWriter::flush() {
  // The range file is written anew each time, since later records can raise its bounds.
  return out_.flush() && write_whole_file(files::join(dir_, kDivRangeName), ranges_.text(), error_);
}

}  // namespace rundata
