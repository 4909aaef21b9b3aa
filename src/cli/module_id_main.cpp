// Run by the build once the figure module is linked: writes the source that
// gives the program the module's build id (cli::kPlotModuleBuildId), which
// the loader checks before it loads a module file. The file is rewritten
// only when the id changed, so that a module linked again unchanged does not
// link the program again.
// usage: quorin_module_id MODULE OUTPUT.cpp
#include <cstdio>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>

#include "cli/module_file.h"

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: quorin_module_id MODULE OUTPUT.cpp\n");
    return 2;
  }
  std::ifstream in(argv[1], std::ios::binary);
  const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  const std::string_view head = std::string_view(bytes).substr(0, cli::kModuleHead);
  const cli::ModuleFile module = cli::read_module_file(head, bytes.size());
  if (!in || module.verdict != cli::ModuleFile::Verdict::kSound) {
    std::fprintf(stderr, "quorin_module_id: %s is no whole module with a build id\n", argv[1]);
    return 1;
  }
  const std::string source =
      "// Made at build time by quorin_module_id from the figure module just linked.\n"
      "namespace cli {\n"
      "extern const char kPlotModuleBuildId[];\n"
      "const char kPlotModuleBuildId[] = \"" +
      module.build_id + "\";\n}  // namespace cli\n";
  std::ifstream old_file(argv[2], std::ios::binary);
  std::ostringstream old;
  old << old_file.rdbuf();
  if (old.str() == source) {
    return 0;
  }
  std::ofstream out(argv[2], std::ios::binary | std::ios::trunc);
  out << source;
  out.close();
  if (!out) {
    std::fprintf(stderr, "quorin_module_id: cannot write %s\n", argv[2]);
    return 1;
  }
  return 0;
}
