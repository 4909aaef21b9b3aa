// The program options, one instance for the program's life.
#include "shell/options.h"

namespace shell {

ProgramOptions& program_options() {
  static ProgramOptions options;
  return options;
}

}  // namespace shell
