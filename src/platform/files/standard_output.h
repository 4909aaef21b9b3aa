// Standard output is checked when the program ends: what a command printed
// must have got there (not a full disk, not a closed descriptor), else the
// program says so and does not end with 0.
#pragma once

#include <string_view>

namespace files {

// Flushes standard output. When anything written to it was lost, prints
// "quorin WHO: cannot write standard output" ("quorin: ..." for an empty
// who) and returns status, or 1 for a status of 0; else returns status.
int checked_standard_output(std::string_view who, int status);

}  // namespace files
