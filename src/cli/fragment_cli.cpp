// Placeholder for "quorin fragment" until its subsystem lands.
#include "cli/args.h"
#include "cli/subcommands.h"

namespace cli {

int fragment_main(int, char**) {
  return input_error("fragment", "not available in this build yet");
}

}  // namespace cli
