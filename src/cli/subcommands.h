// The batch subcommands of quorin. Each takes argv with the subcommand's own
// name in argv[0] and returns the exit status. They call the same code as the
// interactive commands; none re-implements an analysis. Each also has its
// description (cli/args.h), which its parser, --help, the man page and the
// completions are made from.
#pragma once

#include <vector>

#include "cli/args.h"

namespace cli {

int run_info_main(int argc, char** argv);
int fragment_main(int argc, char** argv);
int counts_main(int argc, char** argv);
int merge_main(int argc, char** argv);
int summary_main(int argc, char** argv);
int genotypes_main(int argc, char** argv);
int phylogeny_main(int argc, char** argv);
int lineage_main(int argc, char** argv);
int template_main(int argc, char** argv);
int probe_main(int argc, char** argv);
int bars_main(int argc, char** argv);
int trace_main(int argc, char** argv);
int diversity_main(int argc, char** argv);
// The figure module's command (cli/plot_cli.cpp, not in the program itself,
// which runs it through plot_module_main).
int plot_main(int argc, char** argv);
// The report, which draws its figures in the figure module too.
int report_main(int argc, char** argv);
int demo_main(int argc, char** argv);
int gfx_test_main(int argc, char** argv);

const CommandDescription& run_info_description();
const CommandDescription& fragment_description();
const CommandDescription& counts_description();
const CommandDescription& merge_description();
const CommandDescription& summary_description();
const CommandDescription& genotypes_description();
const CommandDescription& phylogeny_description();
const CommandDescription& lineage_description();
const CommandDescription& template_description();
const CommandDescription& probe_description();
const CommandDescription& bars_description();
const CommandDescription& trace_description();
const CommandDescription& diversity_description();
const CommandDescription& plot_description();
const CommandDescription& report_description();
const CommandDescription& demo_description();
const CommandDescription& gfx_test_description();

struct Subcommand {
  const char* name;
  int (*run)(int argc, char** argv);
  const CommandDescription& (*description)();  // its description
};

// The table, in the order "quorin --help" lists them; ends with a null name.
extern const Subcommand kSubcommands[];

// The subcommand of that name, or null.
const Subcommand* find_subcommand(const char* name);

// Every command line with a description of its own, in the table's order:
// each subcommand, then its kinds ("plot diversity", ...).
std::vector<const CommandDescription*> command_lines();

}  // namespace cli
