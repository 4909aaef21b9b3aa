// What the display subcommands (bars, trace, diversity, gfx-test) share on
// their command lines: --gif FILE is required, --screen names a screen of
// 480, 350 or 200 lines, and a display replayed headless into its GIFs ends
// in the command's exit status. Each check prints its usage error itself, so
// a caller only returns kUsageStatus when one gives nothing.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "cli/args.h"
#include "displays/batch.h"

namespace cli {

// The command line parsed against accepted, with --gif among the options.
std::optional<ParsedArgs> parse_display_args(int argc,
                                             char** argv,
                                             const ArgSpec& accepted,
                                             std::string_view command,
                                             std::string_view usage);

// The lines --screen names, 480 when it is not given.
std::optional<int> screen_lines_arg(const ParsedArgs& args,
                                    std::string_view command,
                                    std::string_view usage);

// Runs replay headless into output's GIFs: 0, or 1 with the failure's
// message on stderr.
int run_display(std::string_view command,
                const displays::BatchOutput& output,
                const std::function<std::string(const displays::DisplayDriver&)>& replay);

}  // namespace cli
