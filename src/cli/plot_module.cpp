// Finding and loading the figure module. It is looked for only relative to
// the program's own file (/proc/self/exe), in the installed layout and then
// beside the program as in a build tree: never in the working directory or
// through an environment variable, which could make quorin load another
// library. Start at plot_module().
#include "cli/plot_module.h"

#include <dlfcn.h>

#include <filesystem>
#include <system_error>
#include <vector>

#include "cli/args.h"
#include "version_info.h"

namespace cli {
namespace {

namespace fs = std::filesystem;

// Where the module may be, in the order tried; empty when the program's own
// path cannot be read.
std::vector<fs::path> plot_module_paths() {
  std::error_code failed;
  fs::path program = fs::read_symlink("/proc/self/exe", failed);
  if (failed || program.empty()) {
    return {};
  }
  fs::path dir = program.parent_path();
  return {(dir / QUORIN_PLOT_MODULE_DIR / kPlotModuleFile).lexically_normal(),
          dir / kPlotModuleFile};
}

const PlotModuleInterface* load(std::string& why) {
  std::vector<fs::path> paths = plot_module_paths();
  if (paths.empty()) {
    why = "cannot find the figure module: the program's own path (/proc/self/exe) cannot be read";
    return nullptr;
  }
  for (const fs::path& path : paths) {
    std::error_code failed;
    if (!fs::exists(path, failed)) {
      continue;
    }
    // Bound lazily, as the program's own libraries are: binding every
    // function of cairo, pango and theirs at once would cost more than
    // --version's whole start. A library that is missing still shows here;
    // the build binds everything once (cmake/check_plot_module.cmake) to
    // show that no symbol is.
    void* handle = dlopen(path.c_str(), RTLD_LAZY | RTLD_LOCAL);
    if (handle == nullptr) {
      why = std::string("cannot load the figure module: ") + dlerror();
      return nullptr;
    }
    using Entry = const PlotModuleInterface* (*)();
    auto entry = reinterpret_cast<Entry>(dlsym(handle, kPlotModuleSymbol));
    const PlotModuleInterface* module = entry != nullptr ? entry() : nullptr;
    if (module == nullptr || module->interface != kPlotModuleInterface ||
        std::string_view(module->build) != QUORIN_VERSION_TEXT) {
      why = "the figure module " + path.string() +
            " is not this quorin's (" QUORIN_VERSION_TEXT "): install them together";
      dlclose(handle);
      return nullptr;
    }
    return module;  // stays loaded until the program ends
  }
  why = "the figure module is not installed: no " + std::string(kPlotModuleFile);
  for (std::size_t i = 0; i < paths.size(); ++i) {
    why += (i == 0 ? " in " : " or ") + paths[i].parent_path().string();
  }
  return nullptr;
}

}  // namespace

const PlotModuleInterface* plot_module(std::string& why) {
  static std::string failure;
  static const PlotModuleInterface* module = load(failure);
  why = failure;
  return module;
}

int plot_module_main(int argc, char** argv) {
  std::string why;
  const PlotModuleInterface* module = plot_module(why);
  if (module == nullptr) {
    return input_error("plot", why);
  }
  return module->plot_main(argc, argv);
}

int report_module_main(int argc, char** argv) {
  std::string why;
  const PlotModuleInterface* module = plot_module(why);
  if (module == nullptr) {
    return input_error("report", why);
  }
  return module->report_main(argc, argv);
}

}  // namespace cli
