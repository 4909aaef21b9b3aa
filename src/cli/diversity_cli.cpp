// Placeholder for "quorin diversity" until its subsystem lands.
#include "cli/args.h"
#include "cli/subcommands.h"

namespace cli {

int diversity_main(int, char**) {
  return input_error("diversity", "not available in this build yet");
}

}  // namespace cli
