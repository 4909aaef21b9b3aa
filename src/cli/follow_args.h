// The options of the commands that follow a run as it is written: --follow
// and --idle (and a figure's --redraw), described once for the parser,
// help, man page and completions.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "cli/args.h"
#include "rundata/follow.h"

namespace cli {

// options with --follow and --idle added.
std::vector<OptionDescription> with_follow_options(std::vector<OptionDescription> options);

// The seconds between two figures of a followed run (plot abundance|muller
// --follow --redraw).
inline constexpr const char* kRedrawSeconds = "5";

// options with --follow, --idle and, for a figure, --redraw added.
std::vector<OptionDescription> with_figure_follow_options(std::vector<OptionDescription> options);

// The follow asked for: nothing without --follow; --idle without --follow,
// or a value that is not a number of seconds of 0 or more, is an error
// (error set, nothing returned, *bad true).
std::optional<rundata::FollowOptions> follow_args(const ParsedArgs& args,
                                                  std::string& error,
                                                  bool& bad);

}  // namespace cli
