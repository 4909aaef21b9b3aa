// The dispatch table of the batch subcommands.
#include "cli/subcommands.h"

#include <cstring>

namespace cli {

const Subcommand kSubcommands[] = {
    {"run-info", run_info_main, run_info_spec},
    {"summary", summary_main, summary_spec},
    {"counts", counts_main, counts_spec},
    {"fragment", fragment_main, fragment_spec},
    {"template", template_main, template_spec},
    {"probe", probe_main, probe_spec},
    {"bars", bars_main, bars_spec},
    {"trace", trace_main, trace_spec},
    {"diversity", diversity_main, diversity_spec},
    {"plot", plot_main, plot_spec},
    {"demo", demo_main, demo_spec},
    {"gfx-test", gfx_test_main, gfx_test_spec},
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
