// The dispatch table of the batch subcommands. "plot" and "report" run in
// the figure module, loaded when one is called (cli/plot_module.h).
#include "cli/subcommands.h"

#include "cli/plot_module.h"

#include <cstring>

namespace cli {

// Each row ties a command's name to the function that runs it and the one that describes it.
// find_subcommand searches the rows by exact name, and command_lines walks them to collect the
// descriptions. Both stop at the null name, so new rows must go above the last one.
const Subcommand kSubcommands[] = {
    {"run-info", run_info_main, run_info_description},
    {"summary", summary_main, summary_description},
    {"counts", counts_main, counts_description},
    {"merge", merge_main, merge_description},
    {"genotypes", genotypes_main, genotypes_description},
    {"phylogeny", phylogeny_main, phylogeny_description},
    {"lineage", lineage_main, lineage_description},
    {"fragment", fragment_main, fragment_description},
    {"template", template_main, template_description},
    {"probe", probe_main, probe_description},
    {"bars", bars_main, bars_description},
    {"trace", trace_main, trace_description},
    {"diversity", diversity_main, diversity_description},
    {"plot", plot_module_main, plot_description},
    {"report", report_module_main, report_description},
    {"demo", demo_main, demo_description},
    {"gfx-test", gfx_test_main, gfx_test_description},
    {nullptr, nullptr, nullptr},
};

const Subcommand* find_subcommand(const char* name) {
  for (const Subcommand* s = kSubcommands; s->name != nullptr; ++s) {
    if (std::strcmp(s->name, name) == 0) {
      return s;
    }
  }
  return nullptr;
}

std::vector<const CommandDescription*> command_lines() {
  std::vector<const CommandDescription*> all;
  for (const Subcommand* s = kSubcommands; s->name != nullptr; ++s) {
    // Only the address is kept, so a description function must return an object that outlives the
    // list, such as a function's static. A command's kinds follow directly after it, which keeps
    // them grouped in table order.
    all.push_back(&s->description());
    for (const CommandDescription* kind : s->description().kinds) {
      all.push_back(kind);
    }
  }
  return all;
}

}  // namespace cli
