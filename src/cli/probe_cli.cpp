// Placeholder for "quorin probe" until its subsystem lands.
#include "cli/args.h"
#include "cli/subcommands.h"

namespace cli {

int probe_main(int, char**) {
  return input_error("probe", "not available in this build yet");
}

}  // namespace cli
