// Writing diversity data (the demo run writes its own): records of the
// population's indices at steps of a run, in the binary or the text form,
// cut into files divdat.1, divdat.2, ... of a bounded number of records;
// and the range file that gives each of the eight variables bounds
// covering the data. The layout is diversity_series.h's.
#pragma once

#include <cstdint>
#include <string>

#include "rundata/diversity_series.h"
#include "rundata/series_output.h"

namespace rundata {

// The population's indices at one time of a run, as a writer is given them.
struct DiversitySample {
  std::uint64_t time = 0;
  std::int32_t num_cell = 0;
  std::int32_t num_size = 0;
  float size_div = 0;         // Shannon index over size classes
  std::int32_t age_size = 0;  // mean age of the living size classes, thousands of instructions
  std::int32_t num_geno = 0;
  float geno_div = 0;         // Shannon index over genotypes
  std::int32_t age_geno = 0;  // mean age of the living genotypes, thousands of instructions
};

// One record of the sample, step instructions after the previous one, in
// the series' layout (div_encode_record) with the genotype part.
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
  // growing: the files are written in place, as SeriesOutput's.
  DiversityWriter(std::string dir, bool text, int records_per_file, bool growing = false);

  bool write(const DiversitySample& s);
  // Finishes the last file and writes the range file.
  bool finish();
  // Sends the records on and writes the range file of the records so far.
  bool flush();

  int files() const { return out_.number(); }
  const std::string& error() const { return error_.empty() ? out_.error() : error_; }

 private:
  std::string dir_;
  SeriesOutput out_;
  bool text_;
  int records_per_file_;
  int records_ = 0;  // in the open file
  std::uint64_t last_time_ = 0;
  DiversityRanges ranges_;
  std::string error_;  // of the range file
};

}  // namespace rundata
