// Diversity data of the demo run: records of the population's indices at
// steps of the run, in the binary or the text form, cut into files divdat.1,
// divdat.2, ... of a bounded number of records; and the range file that
// gives each of the eight variables bounds covering the data.
#pragma once

#include <cstdint>
#include <string>

#include "cli/demo/model.h"
#include "platform/files/output_file.h"

namespace cli::demo {

// The head of a data file: the format byte, the genotype flag (always set:
// the demo run keeps genotypes) and the time the file starts at.
std::string diversity_head(bool text, double start_time);
// One record, step instructions after the previous one.
std::string diversity_record(bool text, std::int32_t step, const DiversitySample& s);

// The largest value of every variable seen so far, for the range file.
struct DiversityRanges {
  double time = 0;
  double num_cell = 0, num_size = 0, size_div = 0, age_size = 0;
  double num_geno = 0, geno_div = 0, age_geno = 0;

  void add(const DiversitySample& s);
  // "Time 0 4.5e+08" and so on, one line per variable; lower bounds are 0.
  std::string text() const;
};

class DiversityWriter {
 public:
  DiversityWriter(std::string dir, bool text, int records_per_file);

  bool write(const DiversitySample& s);
  // Commits the last file and writes the range file.
  bool finish();

  int files() const { return number_; }
  const std::string& error() const { return error_; }

 private:
  bool open_next();

  std::string dir_;
  bool text_;
  int records_per_file_;
  files::OutputFile out_;
  int number_ = 0;
  int records_ = 0;  // in the open file
  std::uint64_t last_time_ = 0;
  DiversityRanges ranges_;
  std::string error_;
};

// Writes bytes to path through a temporary; false with error set on failure.
bool write_whole_file(const std::string& path, const std::string& bytes, std::string& error);

}  // namespace cli::demo
