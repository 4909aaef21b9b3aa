// The dispatch table of the batch subcommands.
#include "cli/subcommands.h"

#include <cstring>

namespace cli {

const Subcommand kSubcommands[] = {
    {"run-info", run_info_main, "replay a run and write run_info and run_info.g"},
    {"summary", summary_main, "a run summary file as a table (TSV, CSV or JSON)"},
    {"counts", counts_main, "replay a run into a table of every class's counts per window"},
    {"fragment", fragment_main, "cut a stretch of simulated time into a break file"},
    {"template", template_main, "list the template uses in one genome"},
    {"probe", probe_main, "align one genome against another"},
    {"bars", bars_main, "replay the size distribution and save it as GIF"},
    {"trace", trace_main, "draw the trajectory of two size classes as GIF"},
    {"diversity", diversity_main, "plot two diversity indices as GIF"},
    {"plot", plot_main, "draw a figure of a run as PNG, SVG or PDF"},
    {"demo", demo_main, "write a synthetic run directory to try quorin on"},
    {"gfx-test", gfx_test_main, "draw the graphics test card and save it as GIF"},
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

}  // namespace cli
