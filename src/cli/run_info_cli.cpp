// Placeholder for "quorin run-info" until its subsystem lands.
#include "cli/args.h"
#include "cli/subcommands.h"

namespace cli {

int run_info_main(int, char**) {
  return input_error("run-info", "not available in this build yet");
}

}  // namespace cli
