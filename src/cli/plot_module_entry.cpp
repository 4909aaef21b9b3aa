// The figure module's one exported function: the interface the program
// looks up by name when it loads the module (cli/plot_module.cpp).
#include "cli/plot_module.h"
#include "cli/subcommands.h"
#include "plots/figure.h"
#include "version_info.h"

namespace {

const char* library_versions() {
  static const std::string versions = plots::figure_library_versions();
  return versions.c_str();
}

}  // namespace

extern "C" const cli::PlotModuleInterface* quorin_plot_module();

extern "C" const cli::PlotModuleInterface* quorin_plot_module() {
  static const cli::PlotModuleInterface interface = {
      .interface = cli::kPlotModuleInterface,
      .build = QUORIN_VERSION_TEXT,
      .plot_main = cli::plot_main,
      .report_main = cli::report_main,
      .library_versions = library_versions,
  };
  return &interface;
}
