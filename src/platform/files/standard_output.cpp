// One check for every way out of the program: the return from start() and
// the console's exit.
#include "platform/files/standard_output.h"

#include <cstdio>

namespace files {

int checked_standard_output(std::string_view who, int status) {
  if (std::fflush(stdout) == 0 && !std::ferror(stdout)) {
    return status;
  }
  std::fprintf(stderr, "quorin%s%.*s: cannot write standard output\n", who.empty() ? "" : " ",
               static_cast<int>(who.size()), who.data());
  return status != 0 ? status : 1;
}

}  // namespace files
