// What the history commands share: the genebank read into its table and
// phylogeny with the warnings of what was mended, the --run replay through
// a genotype tracker, and the refusal of an output that would replace a
// genebank file. Each returns 0, or the exit status after its message.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "cli/args.h"
#include "history/genotype_table.h"
#include "history/phylogeny.h"
#include "history/run_tracker.h"

namespace cli {

struct HistoryInput {
  history::GenotypeTable table;            // the genebank's records
  history::Phylogeny tree;                 // built from them
  std::optional<history::RunTracker> run;  // the --run replay, when asked
};

// The --run option of the history commands.
OptionDescription run_option();

// Reads the genebank directory (genomes: with every genome), refusing an
// output among its files, and prints the warnings of the table and tree.
int load_genebank(std::string_view command,
                  std::string_view directory,
                  bool genomes,
                  const std::string& output,
                  HistoryInput& in);

// Replays the run directory of --run (stop_at: the last time wanted, in
// instructions) into in.run.
int load_run(std::string_view command,
             const std::string& directory,
             std::optional<std::uint64_t> stop_at,
             HistoryInput& in);

}  // namespace cli
