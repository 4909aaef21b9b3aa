// Everything a run report shows, gathered before anything is drawn: the
// run's files and facts, one replay of its break files (the genotypes'
// counts at each step's end and their lives, through history's run
// tracker), the diversity series, and with a genebank its phylogeny, the
// dominant genotype's line of descent and the tree's metrics at the end.
// Start at gather_report.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "history/genotype_table.h"
#include "history/lineage.h"
#include "history/phylogeny.h"
#include "history/run_tracker.h"
#include "history/tree_metrics.h"
#include "plots/diversity_plot.h"
#include "plots/window_ends.h"
#include "report/input_hashes.h"
#include "summary/analysis.h"
#include "summary/progress.h"

namespace report {

struct ReportValues {
  std::string directory;                // the run directory
  std::string input = "break.1";        // the first break file
  std::optional<std::string> genebank;  // the genebank directory, when given
  std::vector<std::string> command;     // the command line, for the page
};

struct RunFile {
  std::string name;  // "break.1", as in the directory
  std::uint64_t size = 0;
};

struct GenebankPart {
  history::GenotypeTable table;  // read with genomes, for the alignments
  history::Phylogeny tree;
  bool opcode_map = false;  // its opcode map was read: the mutations are named
  int dominant = -1;        // the node of the genotype with the most creatures at the end
  std::optional<history::Lineage> lineage;  // its line of descent
  history::TreeMetrics living;              // of the saved genotypes alive at the end
  history::TreeMetrics saved;               // of every saved genotype
};

struct ReportData {
  std::vector<RunFile> break_files;  // the series from the first, in order
  bool has_summary = false;          // run_info is there
  summary::Result replay;            // its events
  bool labels = true;                // they carry labels: the run has genotypes
  plots::WindowEnds ends;       // the genotypes' counts through time (size classes' without labels)
  history::RunTracker tracker;  // their lives, as the run ends
  std::uint64_t run_end = 0;    // the last event's time, instructions
  std::optional<plots::DiversityData> diversity;  // against time
  std::string diversity_missing;                  // why there is none
  std::optional<GenebankPart> genebank;
  std::vector<std::string> genebank_files;  // the genebank's files read
  std::vector<InputHash> inputs;            // every file read, with its hash
};

// The variables the diversity figure draws against time.
inline constexpr const char* kDiversityX = "NumGeno";
inline constexpr const char* kDiversityY = "GenoDiv";

// Gathers the report. A Result that is not kDone carries the batch
// message (a genebank that cannot be read, a bad break line).
summary::Result gather_report(const ReportValues& values,
                              summary::Progress& progress,
                              ReportData& data);

}  // namespace report
