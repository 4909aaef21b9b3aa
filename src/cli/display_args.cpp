// The display subcommands' shared checks, in the order each command makes
// them: the parse and --gif first, --screen after the command's own options.
#include "cli/display_args.h"

namespace cli {

std::optional<ParsedArgs> parse_display_args(int argc,
                                             char** argv,
                                             const ArgSpec& accepted,
                                             std::string_view command,
                                             std::string_view usage) {
  std::string error;
  std::optional<ParsedArgs> args = parse_args(argc, argv, 1, accepted, error);
  if (!args) {
    usage_error(command, error, usage);
    return std::nullopt;
  }
  if (!args->has("--gif")) {
    usage_error(command, "--gif FILE is required", usage);
    return std::nullopt;
  }
  return args;
}

std::optional<int> screen_lines_arg(const ParsedArgs& args,
                                    std::string_view command,
                                    std::string_view usage) {
  std::optional<int> lines = displays::batch_screen_lines(args.value_or("--screen", "480"));
  if (!lines) {
    usage_error(command, "--screen must be 480, 350 or 200", usage);
  }
  return lines;
}

int run_display(std::string_view command,
                const displays::BatchOutput& output,
                const std::function<std::string(const displays::DisplayDriver&)>& replay) {
  std::string why = displays::batch_display(output, replay);
  return why.empty() ? 0 : input_error(command, why);
}

}  // namespace cli
