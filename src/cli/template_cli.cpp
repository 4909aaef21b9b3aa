// Placeholder for "quorin template" until its subsystem lands.
#include "cli/args.h"
#include "cli/subcommands.h"

namespace cli {

int template_main(int, char**) {
  return input_error("template", "not available in this build yet");
}

}  // namespace cli
