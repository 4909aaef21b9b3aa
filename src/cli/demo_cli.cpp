// Placeholder for "quorin demo" until its subsystem lands.
#include "cli/args.h"
#include "cli/subcommands.h"

namespace cli {

int demo_main(int, char**) {
  return input_error("demo", "not available in this build yet");
}

}  // namespace cli
