// Start at start(): --help and help, --version, then the batch subcommands of cli/
// (each with its own --help), then the interactive program's options and
// the program itself (program.cpp); whatever any of them throws is said
// there (failures.h).
#include "app/start.h"

#include <cstdio>
#include <cstring>

#include "app/failures.h"
#include "app/options.h"
#include "app/program.h"
#include "app/version.h"
#include "cli/help_text.h"
#include "cli/nearest_name.h"
#include "cli/subcommands.h"
#include "platform/files/paths.h"
#include "platform/files/standard_output.h"

namespace app {
namespace {

// Picks what a command line runs, by its first argument: help, the version, a batch subcommand or,
// failing those, the interactive program. The word that matched is kept in a variable shared
// between the entry point and the dispatcher, so the steps after the run can name the command; it
// stays empty for the interactive program. Each branch returns an exit status, which passes
// through the final check of standard output.
bool is_help(const char* arg) {
  return std::strcmp(arg, "--help") == 0 || std::strcmp(arg, "-h") == 0;
}

// "quorin help [CMD [KIND]]": argv[0] is "help".
int help_main(int argc, char** argv) {
  if (argc < 2) {
    print_help();
    return 0;
  }
  const cli::Subcommand* s = cli::find_subcommand(argv[1]);
  if (s == nullptr) {
    std::fprintf(stderr, "quorin help: unknown command %s%s\n", argv[1],
                 cli::did_you_mean(argv[1], cli::command_names()).c_str());
    return cli::kUsageStatus;
  }
  int first = 0;
  const cli::CommandDescription& command =
      cli::command_for(s->description(), argc - 1, argv + 1, first);
  // first indexes argv + 1, and 1 means no kind was recognised. A further word is then a mistyped
  // kind if the command has kinds, otherwise one argument too many: "help bars x" has argc 3,
  // which exceeds first + 1 = 2.
  if (first == 1 && argc > 2 && !s->description().kinds.empty()) {
    std::fprintf(stderr, "quorin help %s: unknown kind %s%s\n", argv[1], argv[2],
                 cli::did_you_mean(argv[2], cli::kind_names(s->description())).c_str());
    return cli::kUsageStatus;
  }
  if (argc > first + 1) {
    std::fprintf(stderr, "quorin help: too many arguments\n");
    return cli::kUsageStatus;
  }
  std::fputs(cli::command_help(command).c_str(), stdout);
  return 0;
}

int run(int argc, char** argv, const char*& who) {
  if (argc > 1) {
    if (is_help(argv[1])) {
      who = argv[1];
      print_help();
      return 0;
    }
    if (std::strcmp(argv[1], "--version") == 0 || std::strcmp(argv[1], "version") == 0) {
      who = argv[1];
      std::fputs(version_text().c_str(), stdout);
      return 0;
    }
    if (std::strcmp(argv[1], "help") == 0) {
      who = argv[1];
      return help_main(argc - 1, argv + 1);
    }
    if (const cli::Subcommand* s = cli::find_subcommand(argv[1])) {
      who = argv[1];
      int first = 0;
      const cli::CommandDescription& command =
          cli::command_for(s->description(), argc - 1, argv + 1, first);
      // Asked before the command runs, and with the chosen kind's description, so that a "--help"
      // standing as an option's value is not taken for a request.
      if (cli::help_asked(argc - 1, argv + 1, first, command)) {
        std::fputs(cli::command_help(command).c_str(), stdout);
        return 0;
      }
      cli::say_series_notices(argv[1]);
      return s->run(argc - 1, argv + 1);
    }
  }
  int status = 0;
  // Must follow the subcommand lookup, because the parser reports any leading word without a dash
  // as an unknown command.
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
  install_terminate_handler(who);
  // The lambda captures who by reference, so the calls below see the word run() stored. A session
  // ended from the menu never gets back here, as quit_program() does not return.
  int status = run_guarded(who, [&] { return run(argc, argv, who); });
  warn_mended_texts(who);
  return files::checked_standard_output(who, status);
}

}  // namespace app
