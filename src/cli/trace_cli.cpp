// Placeholder for "quorin trace" until its subsystem lands.
#include "cli/args.h"
#include "cli/subcommands.h"

namespace cli {

int trace_main(int, char**) {
  return input_error("trace", "not available in this build yet");
}

}  // namespace cli
