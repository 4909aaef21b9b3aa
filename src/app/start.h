// quorin's start: a batch subcommand when the first argument names one,
// otherwise the interactive program (in the terminal, or headless with
// --script). main() only calls start().
#pragma once

namespace app {

// Runs quorin with main's arguments; returns the exit status.
int start(int argc, char** argv);

}  // namespace app
