// Start at start(): --help, then the batch subcommands of cli/, then the
// interactive program's options and the program itself (program.cpp).
#include "app/start.h"

#include <cstring>

#include "app/options.h"
#include "app/program.h"
#include "cli/subcommands.h"
#include "platform/files/paths.h"
#include "platform/files/standard_output.h"

namespace app {
namespace {

int run(int argc, char** argv, const char*& who) {
  if (argc > 1) {
    if (std::strcmp(argv[1], "--help") == 0 || std::strcmp(argv[1], "-h") == 0) {
      who = argv[1];
      print_help();
      return 0;
    }
    if (const cli::Subcommand* s = cli::find_subcommand(argv[1])) {
      who = argv[1];
      return s->run(argc - 1, argv + 1);
    }
  }
  int status = 0;
  const auto options = parse_program_options(argc, argv, status);
  if (!options) {
    return status;
  }
  return run_program(*options);
}

}  // namespace

int start(int argc, char** argv) {
  files::record_start_dir();
  const char* who = "";
  int status = run(argc, argv, who);
  return files::checked_standard_output(who, status);
}

}  // namespace app
