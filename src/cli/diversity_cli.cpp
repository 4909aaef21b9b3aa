// "quorin diversity": the Diversity form's values as options, the same
// checks, then the plot drawn headless through the whole data series and
// written to --gif.
#include <string>

#include "cli/args.h"
#include "cli/display_args.h"
#include "cli/subcommands.h"
#include "displays/batch.h"
#include "displays/diversity.h"
#include "displays/messages.h"
#include "platform/files/paths.h"
#include "rundata/diversity_series.h"

namespace cli {
namespace {

constexpr const char* kCommand = "diversity";
constexpr const char* kUsage =
    "quorin diversity [--x Time] [--y GenoDiv] [--data divdat.1] [--range divrange] "
    "[--shrink F] [--screen 480|350|200] [--data-out FILE.tsv|.csv|.json] --gif FILE DIR";

}  // namespace

int diversity_main(int argc, char** argv) {
  ArgSpec accepted;
  accepted.value_options = {"--x",      "--y",   "--data",   "--range",
                            "--shrink", "--gif", "--screen", "--data-out"};
  accepted.min_positional = 1;
  accepted.max_positional = 1;
  std::optional<ParsedArgs> args = parse_display_args(argc, argv, accepted, kCommand, kUsage);
  if (!args) {
    return kUsageStatus;
  }
  std::optional<double> shrink = shrink_arg(*args, kCommand, kUsage);
  if (!shrink) {
    return kUsageStatus;
  }
  std::optional<int> lines = screen_lines_arg(*args, kCommand, kUsage);
  // --data names the series read, as the form's field does; the numbers
  // drawn go to --data-out.
  std::optional<DataArg> data;
  if (!lines || !data_arg(*args, "--data-out", kCommand, kUsage, data)) {
    return kUsageStatus;
  }

  std::string dir = args->positional[0];
  displays::DiversityState& d = displays::diversity;
  d.x_var = args->value_or("--x", "Time");
  d.y_var = args->value_or("--y", "GenoDiv");
  d.datafile = args->value_or("--data", rundata::kDivDataFirst);
  d.rangefile = args->value_or("--range", rundata::kDivRangeName);
  if (!files::directory_exists(dir)) {
    return input_error(kCommand,
                       displays::diversity_message(displays::msg::kDivDirectoryNotFound, dir));
  }
  for (const std::string* name : {&d.datafile, &d.rangefile}) {
    std::string shown;
    if (!displays::diversity_file_opens(dir, *name, shown)) {
      return input_error(kCommand,
                         displays::diversity_message(displays::msg::kFileOrPathNotFound, shown));
    }
  }
  displays::plot_view_defaults();
  displays::diversity_set_shrink(static_cast<float>(*shrink));

  displays::BatchOutput output{*lines, args->value_or("--gif", ""), "", 0};
  auto table = [](std::FILE* out, tables::Format format) {
    const displays::DiversityState& shown = displays::diversity;
    return tables::DisplayTable::for_diversity(out, format, shown.x_var, shown.y_var);
  };
  return run_display(
      kCommand, output,
      [&dir](const displays::DisplayDriver& drv) {
        return displays::diversity_replay(dir, drv).text;
      },
      data, table);
}

}  // namespace cli
