// quorin's entry: a batch subcommand when the first argument names one,
// otherwise the interactive program (in the terminal, or headless with
// --script). The program itself starts in the shell.
#include <cstdio>
#include <cstring>

#include "cli/subcommands.h"
#include "platform/files/paths.h"

namespace {

void print_help() {
  std::printf(
      "usage: quorin [--script FILE] [--screen 480|350|200] [--graphics sixel|kitty|blocks]\n"
      "       quorin SUBCOMMAND [OPTIONS] ...\n\n"
      "With no subcommand, quorin starts the interactive program in the terminal.\n\n"
      "subcommands:\n");
  for (const cli::Subcommand* s = cli::kSubcommands; s->name != nullptr; ++s) {
    std::printf("  %-10s %s\n", s->name, s->summary);
  }
}

}  // namespace

int main(int argc, char** argv) {
  files::record_start_dir();
  if (argc > 1) {
    if (std::strcmp(argv[1], "--help") == 0 || std::strcmp(argv[1], "-h") == 0) {
      print_help();
      return 0;
    }
    if (const cli::Subcommand* s = cli::find_subcommand(argv[1])) {
      return s->run(argc - 1, argv + 1);
    }
  }
  std::fprintf(stderr, "quorin: the interactive program is not available in this build yet\n");
  return 2;
}
