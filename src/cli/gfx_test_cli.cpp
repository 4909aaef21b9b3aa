// Placeholder for "quorin gfx-test" until its subsystem lands.
#include "cli/args.h"
#include "cli/subcommands.h"

namespace cli {

int gfx_test_main(int, char**) {
  return input_error("gfx-test", "not available in this build yet");
}

}  // namespace cli
