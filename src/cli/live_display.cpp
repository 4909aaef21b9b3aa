// The start-up is the interactive program's (console, windows, graphics
// start-up), less the menu: the display ends the command, and the terminal
// is given back before its message is printed.
#include "cli/live_display.h"

#include <cstdio>

#include "cli/follow_args.h"
#include "graphics/graphics.h"
#include "platform/console/console.h"
#include "platform/console/terminal_console.h"
#include "platform/console/terminal_replies.h"
#include "platform/device/device.h"
#include "platform/kit/windows.h"
#include "shell/windows.h"

namespace cli {

// Gives display commands their --follow mode: the options, the check of how they combine, and the
// session in the terminal. live_display_args runs on the parsed line before run_live_display takes
// the terminal over. The session sets up console, windows and graphics in that order, calls the
// command's replay, and undoes the set-up before reporting.
std::vector<OptionDescription> with_live_display_options(std::vector<OptionDescription> options) {
  options = with_follow_options(std::move(options));
  options.push_back({"--graphics",
                     "METHOD",
                     "with --follow, how the terminal shows the picture",
                     "auto",
                     {"auto", "kitty", "sixel", "blocks"}});
  return options;
}

// An empty result has two meanings, told apart by bad: false when --follow was not asked for, true
// when a usage error has been printed.
std::optional<rundata::FollowOptions> live_display_args(const ParsedArgs& args,
                                                        std::string_view command,
                                                        std::string_view usage,
                                                        bool& bad) {
  std::string error;
  std::optional<rundata::FollowOptions> follow = follow_args(args, error, bad);
  for (const char* output : {"--gif", "--animate", "--data", "--frame-events"}) {
    // Testing bad keeps the first conflict: with both --gif and --data, the message names --gif.
    if (!bad && follow && args.has(output)) {
      error = std::string("--follow shows the run in the terminal: it takes no ") + output;
      bad = true;
    }
  }
  if (!bad && !follow && args.has("--graphics")) {
    error = "--graphics needs --follow";
    bad = true;
  }
  if (bad) {
    usage_error(command, error, usage);
    return std::nullopt;
  }
  return follow;
}

int run_live_display(std::string_view command,
                     const ParsedArgs& args,
                     int lines,
                     const std::function<std::string(const displays::DisplayDriver&)>& replay) {
  const auto method = console::parse_graphics_method(args.value("--graphics"));
  if (!method) {
    return usage_error(command, "--graphics must be auto, kitty, sixel or blocks", "");
  }
  auto terminal = console::make_terminal_console(*method);
  if (!terminal) {
    return input_error(command, "--follow needs a terminal");
  }
  // Ownership passes to the console module here, which is why the terminal is later restored
  // through console::active().
  console::install(std::move(terminal));
  kit::reset();
  device::device_select_screen(lines);
  shell::wind_setup();
  std::string driver_path = "c:/tc/bgi";
  graphics::grinit(driver_path);
  // An empty string is a normal end. The message is held back because printing it before
  // closegraph and restore would put it on the display's screen.
  const std::string error = replay(displays::display_console());
  device::closegraph();
  console::active().restore();
  return error.empty() ? 0 : input_error(command, error);
}

}  // namespace cli
