// "quorin --version": the build's version (the git description when it was
// built from a checkout) and the versions of the libraries it links, for
// bug reports and for the methods section of a paper. The figure libraries
// are those of the figure module, which only this and "quorin plot" load.
#include "app/version.h"

#include <cstdio>

#include "cli/plot_module.h"
#include "graphics/gif_dump.h"
#include "platform/console/terminal_console.h"
#include "rundata/series_file.h"
#include "rundata/series_output.h"
#include "tables/table_writer.h"
#include "version_info.h"

namespace app {
namespace {

// The figure libraries' versions, from the figure module, which is loaded
// for them: without one the build has no figures; one that cannot be
// loaded is said so, as plot would say it.
std::string figure_library_versions() {
  std::string why;
  const cli::PlotModuleInterface* module = cli::plot_module(why);
  if (module != nullptr) {
    return module->library_versions();
  }
  return why.starts_with(cli::kNoPlotModule) ? "cairo and pango not installed"
                                             : "no figures (" + why + ")";
}

}  // namespace

std::string version_text() {
  return "quorin " QUORIN_VERSION_TEXT "\nlibraries: " + graphics::gif_library_version() + ", " +
         console::terminal_library_version() + ", " + rundata::zlib_library_version() + ", " +
         rundata::libdeflate_library_version() + ", " + figure_library_versions() + ", " +
         tables::json_library_version() + "\n";
}

}  // namespace app
