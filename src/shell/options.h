// The options of the interactive program, taken from the command line by
// main and read by whichever part needs them (the graphics start-up reads
// screen_height).
#pragma once

#include <optional>
#include <string>

namespace shell {

struct ProgramOptions {
  std::string script;       // --script FILE: headless, keys from FILE; empty: terminal
  int screen_height = 480;  // --screen: emulated graphics screen, 480, 350 or 200 lines
  std::string graphics;     // --graphics sixel|kitty|blocks for the terminal; empty: detect
  double pace = 20;         // --pace: seconds a replay at the console takes; 0: full speed
  std::optional<std::string>
      show_error;  // --show-error MESSAGE (scripts only): an error window at start
};

// The options in effect; defaults until main sets them.
ProgramOptions& program_options();

}  // namespace shell
