// "quorin phylogeny --run RUNDIR --metrics [--every N] GBDIR": the metrics
// table of tables/phylogeny_metrics.h, a mode of the phylogeny command
// with its own options and formats (tsv, csv, json).
#pragma once

#include <vector>

#include "cli/args.h"

namespace cli {

// --metrics and --every, as the phylogeny command lists them.
std::vector<OptionDescription> metrics_options();

// The command with --metrics given: its exit status.
int phylogeny_metrics_main(const ParsedArgs& args, const char* usage);

}  // namespace cli
