// A run summary file (run_info, run_info.g or another) as one long table,
// one row per record in the file's order, in the columns of the counts
// table. The whole file is read and checked before a row is written, so a
// file cut inside a block gives its message and no table at all.
#pragma once

#include <string>

#include "platform/kit/refusal.h"
#include "summary/analysis.h"
#include "tables/table_writer.h"

namespace tables {

struct SummaryValues {
  std::string directory;   // the run directory
  std::string input;       // the file in it; empty: run_info, or run_info.g with genotypes
  bool genotypes = false;  // read run_info.g when no input is named
};

// The file's name in the directory.
std::string summary_input(const SummaryValues& values);
// The form checks on the directory and the file: empty, or the refusal.
kit::Refusal check_summary(const SummaryValues& values);
// Reads and writes the table; kBadInput with the message when the file
// cannot be read or is not whole.
summary::Result write_summary(const SummaryValues& values, TableWriter& w);

}  // namespace tables
