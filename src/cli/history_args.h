// What the history commands share: what they read (for the check that no
// output is written over it), the genebank read into its table and
// phylogeny with the warnings of what was mended, and the --run replay
// through a genotype tracker. Each returns 0, or the exit status after its
// message.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "cli/args.h"
#include "history/genotype_table.h"
#include "history/phylogeny.h"
#include "history/run_tracker.h"
#include "rundata/run_files.h"

namespace cli {

struct HistoryInput {
  history::GenotypeTable table;            // the genebank's records
  history::Phylogeny tree;                 // built from them
  std::optional<history::RunTracker> run;  // the --run replay, when asked
};

// The --run option of the history commands.
OptionDescription run_option();

// What a history command reads: the genebank directory and, with --run,
// the run's break series.
rundata::RunInputs history_inputs(const std::string& genebank, const ParsedArgs& args);

// Reads the genebank directory (genomes: with every genome) and prints the
// warnings of the table and tree.
int load_genebank(std::string_view command,
                  std::string_view directory,
                  bool genomes,
                  HistoryInput& in);

// Replays the run directory of --run (stop_at: the last time wanted, in
// instructions) into in.run.
int load_run(std::string_view command,
             const std::string& directory,
             std::optional<std::uint64_t> stop_at,
             HistoryInput& in);

}  // namespace cli
