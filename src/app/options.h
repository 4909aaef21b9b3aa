// The interactive program's command line: its options, their check and the
// usage and --help texts. Start at parse_program_options().
#pragma once

#include <optional>
#include <string>

#include "cli/args.h"

namespace app {

struct ProgramOptions {
  std::string script;       // --script FILE: headless, keys from FILE; empty: terminal
  int screen_height = 480;  // --screen: emulated graphics screen, 480, 350 or 200 lines
  std::string graphics;     // --graphics sixel|kitty|blocks for the terminal; empty: detect
  double pace = 20;         // --pace: seconds a replay at the console takes; 0: full speed
  std::optional<std::string>
      show_error;       // --show-error MESSAGE (scripts only): an error window at start
  std::string run_top;  // RUNDIR or --run: the directory holding ovrana/; empty: the start one
};

// The options of argv[1..]; nothing (after a message and the usage on
// stderr) when they are wrong, with status the exit status to end with.
std::optional<ProgramOptions> parse_program_options(int argc, char** argv, int& status);

// The description of the interactive program's options, which its parser
// and the man page are made from.
const cli::CommandDescription& program_description();

// The text of --help: the usage, the options and every subcommand.
void print_help();

}  // namespace app
