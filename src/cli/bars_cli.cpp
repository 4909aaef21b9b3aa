// Placeholder for "quorin bars" until its subsystem lands.
#include "cli/args.h"
#include "cli/subcommands.h"

namespace cli {

int bars_main(int, char**) {
  return input_error("bars", "not available in this build yet");
}

}  // namespace cli
