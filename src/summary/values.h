// What the Run Info and Fragment commands run with, as plain values, and the
// one check of each: the form checks the field being left, the batch command
// all fields at once (kit::first_refusal), with the same words.
#pragma once

#include "shell/fields.h"

namespace summary {

struct RunInfoValues {
  std::string directory = shell::kDefaultDirectory;  // the run directory
  std::string infile = "break.1";                    // first file of the series
  int update = 100;                                  // millions of instructions per window block
};
inline constexpr int kRunInfoFields = 3;
// Field 0 the directory, 1 the input file, 2 the update frequency.
kit::Refusal run_info_check(const RunInfoValues& v, int field);
// Why Run Info may not write its summaries in directory when it replays
// the series from infile (one of them is, or leads to, a file it reads, or
// both are one file), or null. The run itself asks, before it reads.
const char* summaries_refusal(std::string_view directory, std::string_view infile);

struct FragmentValues {
  std::string directory = shell::kDefaultDirectory;  // the run directory
  std::string infile = "break.1";                    // first file of the series
  std::string oufile = "fragment.run";               // the file written into directory
  long start = 0;                                    // first million of the stretch
  long stop = 1;                                     // last million of the stretch
};
inline constexpr int kFragmentFields = 5;
// Field 0 the directory, 1 the input file, 2 the output file (not one of
// the input series); the others take any number.
kit::Refusal fragment_check(const FragmentValues& v, int field);

}  // namespace summary
