// The Bars form's values from a command line, shared by "quorin bars" and
// "quorin plot bars": --input, --x-axis, --genotypes, --update-display and
// --bars, checked as the form checks its fields.
#pragma once

#include <optional>
#include <string_view>

#include "cli/args.h"

namespace cli {

// Sets the Bars form's values from args (the run directory is its one
// positional) and makes the form's checks. Nothing when they are accepted;
// else the exit status, the message printed.
std::optional<int> bars_form_values(const ParsedArgs& args,
                                    std::string_view command,
                                    std::string_view usage);

}  // namespace cli
