// "quorin bars": the Bars form's values as options, the form's check, then
// the bar display replayed headless to the end of the run; the final screen
// goes to --gif, and with --animate the replay to an animated GIF.
#include <string>

#include "cli/args.h"
#include "cli/display_args.h"
#include "cli/subcommands.h"
#include "displays/bars.h"
#include "displays/batch.h"
#include "displays/display_driver.h"
#include "platform/kit/refusal.h"

namespace cli {
namespace {

constexpr const char* kCommand = "bars";
constexpr const char* kUsage =
    "quorin bars [--input NAME] [--x-axis pop|inst] [--genotypes yes|no] "
    "[--update-display yes|no] [--bars N] [--animate FILE] [--frame-events N] "
    "[--screen 480|350|200] [--data FILE.tsv|.csv|.json] "
    "[--tag KEY=VALUE]... [--provenance FILE.json] --gif FILE DIR";

}  // namespace

const CommandDescription& bars_description() {
  static const CommandDescription description{
      .name = kCommand,
      .usage = kUsage,
      .summary = "replay the size distribution and save it as GIF",
      .options = with_stamp_options(
          {{"--input", "NAME", "the break file the replay starts at", "break.1"},
           {"--x-axis",
            "AXIS",
            "order the bars by population or by instructions",
            "inst",
            {"pop", "inst"}},
           {"--genotypes",
            "YES|NO",
            "bars of genotypes (run_info.g), not of sizes",
            "yes",
            {"yes", "no"}},
           {"--update-display",
            "YES|NO",
            "rescale the bars at each window of the run summary",
            "yes",
            {"yes", "no"}},
           {"--bars", "N", "how many bars, at most 55", "24"},
           gif_option(),
           animate_option(),
           {"--frame-events", "N", "an animation frame every N events; 0 takes one at each redraw",
            "0"},
           screen_option(),
           data_out_option("--data")}),
      .operands = {{"DIR", "the run directory holding the break files and run summaries"}},
      .example = "quorin bars --gif bars.gif --animate bars-run.gif ovrana/rd",
  };
  return description;
}

int bars_main(int argc, char** argv) {
  std::optional<ParsedArgs> args =
      parse_display_args(argc, argv, bars_description(), kCommand, kUsage);
  if (!args) {
    return kUsageStatus;
  }
  auto genotypes = displays::batch_yes_no(args->value_or("--genotypes", "yes"));
  auto udisplay = displays::batch_yes_no(args->value_or("--update-display", "yes"));
  if (!genotypes || !udisplay) {
    return usage_error(kCommand, "--genotypes and --update-display take yes or no", kUsage);
  }
  std::optional<double> nbr = parse_double(args->value_or("--bars", "24"));
  std::optional<long> frame_events = parse_long(args->value_or("--frame-events", "0"));
  if (!nbr || !frame_events || *frame_events < 0) {
    return usage_error(kCommand, "--bars and --frame-events take a number", kUsage);
  }
  std::optional<int> lines = screen_lines_arg(*args, kCommand, kUsage);
  std::optional<DataArg> data;
  if (!lines || !data_arg(*args, "--data", kCommand, kUsage, data)) {
    return kUsageStatus;
  }

  displays::BarsValues v;
  v.directory = args->positional[0];
  v.ifile = args->value_or("--input", "break.1");
  v.xaxis = args->value_or("--x-axis", "inst");
  v.genotypes = *genotypes;
  v.udisplay = *udisplay;
  v.nbr = *nbr;
  if (std::optional<int> refused =
          refuse_outputs(kCommand, kUsage, display_outputs(*args, "--data"),
                         rundata::series_inputs(v.directory, v.ifile))) {
    return *refused;
  }
  if (kit::Refusal refused = kit::first_refusal(v, displays::bars_check, displays::kBarsFields)) {
    return input_error(kCommand, refused.batch_text());
  }

  displays::BatchOutput output{*lines, args->value_or("--gif", ""), args->value_or("--animate", ""),
                               *frame_events};
  output.frame_auto = !args->has("--frame-events");
  return run_display(
      kCommand, output,
      [&v](const displays::DisplayDriver& d) {
        return displays::display_batch_error(displays::bars_replay(v, d).error, v.directory);
      },
      data, tables::DisplayTable::for_bars);
}

}  // namespace cli
