// "quorin gfx-test": opens the graphics device on the chosen screen, draws
// the test card and writes it to a GIF with the screen dump.
#include <string>

#include "cli/args.h"
#include "cli/display_args.h"
#include "cli/subcommands.h"
#include "graphics/gif_dump.h"
#include "graphics/graphics.h"
#include "graphics/test_card.h"
#include "platform/device/device.h"

namespace cli {
namespace {

// Runs the graphics path once from end to end without any run data: open the screen, draw, dump,
// close. The order matters, since the dump needs the device still open. Command line faults return
// kUsageStatus, while a screen that won't open or a file that can't be written goes through
// input_error.
constexpr const char* kCommand = "gfx-test";
constexpr const char* kUsage = "quorin gfx-test --gif FILE [--screen 480|350|200]";

}  // namespace

const CommandDescription& gfx_test_description() {
  static const CommandDescription description{
      .name = kCommand,
      .usage = kUsage,
      .summary = "draw the graphics test card and save it as GIF",
      .options = {gif_option(), screen_option()},
      .example = "quorin gfx-test --screen 350 --gif card.gif",
  };
  return description;
}

int gfx_test_main(int argc, char** argv) {
  std::optional<ParsedArgs> args =
      parse_display_args(argc, argv, gfx_test_description(), kCommand, kUsage);
  if (!args) {
    return kUsageStatus;
  }
  std::optional<int> lines = screen_lines_arg(*args, kCommand, kUsage);
  if (!lines) {
    return kUsageStatus;
  }
  // On failure the command returns here without closegraph, which is called only once the screen
  // has been opened.
  if (!graphics::gr_open_screen(*lines)) {
    return input_error(kCommand, graphics::kNoGraphicsScreen);
  }
  const graphics::GraphicsScreen& screen = graphics::screen;
  graphics::draw_test_card();
  std::string file = args->value_or("--gif", "");
  int result = graphics::DumpScreen2Gif(file.c_str(), screen.graphics_adapter, screen.graphics_mode,
                                        screen.graphics_mode, screen.graphics_mode);
  // The dump's result is kept and the device closed before it is looked at, so the success and
  // failure paths both leave the screen closed.
  device::closegraph();
  if (result != 0) {
    return input_error(kCommand, graphics::gif_write_error(file, result));
  }
  return 0;
}

}  // namespace cli
