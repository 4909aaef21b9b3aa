// A straightforward alignment engine, written directly from the rules for
// each score (a full pass per break and per cut, a sort per kept placement,
// a pairwise conflict check). The benchmark measures the program's engine
// against it, and the genome tests check that both give the same records.
#pragma once

#include <vector>

#include "genome/align.h"

namespace probe_baseline {

struct Result {
  std::vector<genome::geneprobe> p;  // all records, best fit first
  int asize = 0;                     // records in use after the merges
};

// The whole run: slide, sort, merges.
Result run(const std::vector<genome::Instruction>& gene,
           const std::vector<genome::Instruction>& probe);
// Orders the first num_match records by position and splits their overlaps.
void prepare_display(Result& r,
                     const std::vector<genome::Instruction>& gene,
                     const std::vector<genome::Instruction>& probe,
                     int num_match);

}  // namespace probe_baseline
