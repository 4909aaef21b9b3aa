// The batch subcommands of quorin. Each takes argv with the subcommand's own
// name in argv[0] and returns the exit status. They call the same code as the
// interactive commands; none re-implements an analysis. Each also has its
// description (cli/args.h), which its parser, --help, the man page and the
// completions are made from.
#pragma once

#include "cli/args.h"

namespace cli {

int run_info_main(int argc, char** argv);
int fragment_main(int argc, char** argv);
int counts_main(int argc, char** argv);
int summary_main(int argc, char** argv);
int template_main(int argc, char** argv);
int probe_main(int argc, char** argv);
int bars_main(int argc, char** argv);
int trace_main(int argc, char** argv);
int diversity_main(int argc, char** argv);
int plot_main(int argc, char** argv);
int demo_main(int argc, char** argv);
int gfx_test_main(int argc, char** argv);

const CommandSpec& run_info_spec();
const CommandSpec& fragment_spec();
const CommandSpec& counts_spec();
const CommandSpec& summary_spec();
const CommandSpec& template_spec();
const CommandSpec& probe_spec();
const CommandSpec& bars_spec();
const CommandSpec& trace_spec();
const CommandSpec& diversity_spec();
const CommandSpec& plot_spec();
const CommandSpec& demo_spec();
const CommandSpec& gfx_test_spec();

struct Subcommand {
  const char* name;
  int (*run)(int argc, char** argv);
  const CommandSpec& (*spec)();  // its description
};

// The table, in the order "quorin --help" lists them; ends with a null name.
extern const Subcommand kSubcommands[];

// The subcommand of that name, or null.
const Subcommand* find_subcommand(const char* name);

}  // namespace cli
