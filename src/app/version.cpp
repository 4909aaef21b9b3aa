// "quorin --version": the build's version (the git description when it was
// built from a checkout) and the versions of the libraries it links, for
// bug reports and for the methods section of a paper.
#include "app/version.h"

#include <cstdio>

#include "graphics/gif_dump.h"
#include "platform/console/terminal_console.h"
#include "plots/figure.h"
#include "rundata/series_file.h"
#include "rundata/series_output.h"
#include "tables/table_writer.h"
#include "version_info.h"

namespace app {

std::string version_text() {
  return "quorin " QUORIN_VERSION_TEXT "\nlibraries: " + graphics::gif_library_version() + ", " +
         console::terminal_library_version() + ", " + rundata::zlib_library_version() + ", " +
         rundata::libdeflate_library_version() + ", " +
         plots::figure_library_versions() + ", " + tables::json_library_version() + "\n";
}

}  // namespace app
