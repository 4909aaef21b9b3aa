// Finding and loading the figure module. It is looked for only relative to
// the program's own file (/proc/self/exe), in the installed layout and then
// beside the program as in a build tree: never in the working directory or
// through an environment variable, which could make quorin load another
// library. A file found is read before it is loaded: one cut short or of
// another build is refused (module_file.h). Start at plot_module().
#include "cli/plot_module.h"

#include <dlfcn.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <system_error>
#include <vector>

#include "cli/args.h"
#include "cli/module_file.h"
#include "platform/files/input_file.h"
#include "version_info.h"

namespace cli {

// The build id of the module linked with the program, from the source the
// build writes into the program alone (quorin_module_id): a program linked
// without it, as the tests' are, has none and loads no module.
extern const char kPlotModuleBuildId[] __attribute__((weak));

namespace {

namespace fs = std::filesystem;

// Why the module file at path may not be loaded; empty when it may.
std::string refusal(const fs::path& path) {
  const std::string other_build = "the figure module " + path.string() +
                                  " is not this quorin's (" QUORIN_VERSION_TEXT
                                  "): install them together";
  const std::string damaged = "the figure module " + path.string() + " is damaged: ";
  const int fd = files::open_input(path.string());
  struct stat st {};
  if (fd < 0 || fstat(fd, &st) != 0) {
    const std::string why = std::strerror(errno);
    if (fd >= 0) {
      close(fd);
    }
    return "cannot read the figure module " + path.string() + ": " + why;
  }
  const auto size = static_cast<std::uint64_t>(st.st_size);
  std::string head(std::min<std::uint64_t>(size, kModuleHead), '\0');
  const ssize_t got = pread(fd, head.data(), head.size(), 0);
  close(fd);
  head.resize(got < 0 ? 0 : static_cast<std::size_t>(got));
  const ModuleFile module = read_module_file(head, size);
  switch (module.verdict) {
    case ModuleFile::Verdict::kNotSharedObject:
      return damaged + "it is not a shared object: install it again";
    case ModuleFile::Verdict::kCutShort:
      return damaged + std::to_string(size) + " bytes where its headers need " +
             std::to_string(module.needed) + ", it was cut short: install it again";
    case ModuleFile::Verdict::kNoBuildId:
      return other_build;
    case ModuleFile::Verdict::kSound:
      break;
  }
  if (kPlotModuleBuildId == nullptr || module.build_id != kPlotModuleBuildId) {
    return other_build;
  }
  return {};
}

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
    why = refusal(path);
    if (!why.empty()) {
      return nullptr;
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
  why = std::string(kNoPlotModule) + ": no " + kPlotModuleFile;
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
