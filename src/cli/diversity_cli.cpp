// "quorin diversity": the Diversity form's values as options, the same
// checks, then the plot drawn headless through the whole data series and
// written to --gif.
#include <cstdio>
#include <string>

#include "cli/args.h"
#include "cli/subcommands.h"
#include "displays/batch.h"
#include "displays/diversity.h"
#include "displays/messages.h"
#include "platform/files/paths.h"

namespace cli {
namespace {

constexpr const char* kCommand = "diversity";
constexpr const char* kUsage =
    "quorin diversity [--x Time] [--y GenoDiv] [--data divdat.1] [--range divrange] "
    "[--shrink F] [--screen 480|350|200] --gif FILE DIR";

std::string with(const char* format, const std::string& arg) {
  char buf[256];
  std::snprintf(buf, sizeof buf, format, arg.c_str());
  return buf;
}

}  // namespace

int diversity_main(int argc, char** argv) {
  ArgSpec spec;
  spec.value_options = {"--x", "--y", "--data", "--range", "--shrink", "--gif", "--screen"};
  spec.min_positional = 1;
  spec.max_positional = 1;
  std::string error;
  std::optional<ParsedArgs> args = parse_args(argc, argv, 1, spec, error);
  if (!args) {
    return usage_error(kCommand, error, kUsage);
  }
  if (!args->has("--gif")) {
    return usage_error(kCommand, "--gif FILE is required", kUsage);
  }
  std::optional<double> shrink = parse_double(args->value_or("--shrink", "1"));
  if (!shrink) {
    return usage_error(kCommand, "--shrink takes a number", kUsage);
  }
  std::optional<int> lines = displays::batch_screen_lines(args->value_or("--screen", "480"));
  if (!lines) {
    return usage_error(kCommand, "--screen must be 480, 350 or 200", kUsage);
  }

  std::string dir = args->positional[0];
  displays::DiversityState& d = displays::diversity;
  d.x_var = args->value_or("--x", "Time");
  d.y_var = args->value_or("--y", "GenoDiv");
  d.datafile = args->value_or("--data", "divdat.1");
  d.rangefile = args->value_or("--range", "divrange");
  if (!files::directory_exists(dir)) {
    return input_error(kCommand, with(displays::msg::kDivDirectoryNotFound, dir));
  }
  for (const std::string* name : {&d.datafile, &d.rangefile}) {
    std::string shown;
    if (!displays::diversity_file_opens(dir, *name, shown)) {
      return input_error(kCommand, with(displays::msg::kFileOrPathNotFound, shown));
    }
  }
  displays::plot_view_defaults();
  displays::diversity_set_shrink(static_cast<float>(*shrink));

  displays::BatchOutput output{*lines, args->value_or("--gif", ""), "", 0};
  std::string why = displays::batch_display(output, [&dir](const displays::DisplayDriver& drv) {
    return displays::diversity_replay(dir, drv).text;
  });
  return why.empty() ? 0 : input_error(kCommand, why);
}

}  // namespace cli
