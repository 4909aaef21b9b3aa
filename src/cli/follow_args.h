// The options of the commands that follow a run as it is written: --follow
// and --idle, described once for the parser, help, man page and completions.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "cli/args.h"
#include "rundata/follow.h"

namespace cli {

// options with --follow and --idle added.
std::vector<OptionDescription> with_follow_options(std::vector<OptionDescription> options);

// The follow asked for: nothing without --follow; --idle without --follow,
// or a value that is not a number of seconds of 0 or more, is an error
// (error set, nothing returned, *bad true).
std::optional<rundata::FollowOptions> follow_args(const ParsedArgs& args,
                                                  std::string& error,
                                                  bool& bad);

}  // namespace cli
