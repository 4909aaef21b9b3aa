// A display of a run followed as it is written (bars --follow, trace
// --follow): the terminal is taken as the interactive program takes it, and
// the display opens straight away, without the menu and its form.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "cli/args.h"
#include "displays/display_driver.h"
#include "rundata/follow.h"

namespace cli {

// --follow, --idle and --graphics, for the display commands.
std::vector<OptionDescription> with_live_display_options(std::vector<OptionDescription> options);

// The follow of a display command line (follow_args), its Esc added by the
// display; nothing without --follow. bad is set after a usage error.
std::optional<rundata::FollowOptions> live_display_args(const ParsedArgs& args,
                                                        std::string_view command,
                                                        std::string_view usage,
                                                        bool& bad);

// Runs replay in the terminal on a screen of `lines` lines: 0 when it ends
// (Esc, or the idle time and then Esc), 1 with its message on stderr once
// the terminal is given back, 2 when there is no terminal.
int run_live_display(std::string_view command,
                     const ParsedArgs& args,
                     int lines,
                     const std::function<std::string(const displays::DisplayDriver&)>& replay);

}  // namespace cli
