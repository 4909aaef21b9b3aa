// The figure module: "quorin plot" and the cairo and pango it draws with, in
// a shared object of its own that the program loads only for a figure (and
// for --version), so that every other command starts without some thirty
// libraries. The program and the module meet at one C function, which hands
// over a PlotModuleInterface; the module takes everything else it calls
// (readers, replays, output files, messages) from the program, which exports
// its symbols for it, so both share one copy of each piece of state.
#pragma once

#include <string>
#include <string_view>

namespace cli {

// Raised when what PlotModuleInterface holds or means changes.
inline constexpr int kPlotModuleInterface = 2;

// The C name of the module's one exported function, which returns its
// interface: extern "C" const PlotModuleInterface* quorin_plot_module().
inline constexpr const char* kPlotModuleSymbol = "quorin_plot_module";

// The file the module is in, beside the program in a build tree and in
// LIBDIR/quorin when installed.
inline constexpr const char* kPlotModuleFile = "quorin-plots.so";

struct PlotModuleInterface {
  int interface;      // kPlotModuleInterface of the build that made the module
  const char* build;  // that build's version text, "0.2.0-14-gabc1234"
  // "quorin plot KIND ...", argv[0] being "plot": the exit status. Writes to
  // the program's standard output and error.
  int (*plot_main)(int argc, char** argv);
  // "quorin report ...", argv[0] being "report", the same way.
  int (*report_main)(int argc, char** argv);
  // "cairo 1.16.0, pango 1.50.12": the versions of the libraries loaded.
  const char* (*library_versions)();
};

// The module, loaded on first use from the places plot_module_paths gives;
// null, with why saying what failed, when it cannot be loaded or is not
// this build's.
const PlotModuleInterface* plot_module(std::string& why);
// What plot_module's why begins with when no module file is there at all,
// as in an install without figures, rather than one that is unusable.
inline constexpr std::string_view kNoPlotModule = "the figure module is not installed";

// "quorin plot ...": runs the module's plot command, or says on stderr why
// there is none, with status 1 and nothing written.
int plot_module_main(int argc, char** argv);
// "quorin report ...", the same way.
int report_module_main(int argc, char** argv);

}  // namespace cli
