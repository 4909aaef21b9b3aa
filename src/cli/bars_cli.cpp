// "quorin bars": the Bars form's values as options, the form's check, then
// the bar display replayed headless to the end of the run; the final screen
// goes to --gif, and with --animate the replay to an animated GIF. With
// --follow the display is shown in the terminal as the run is written.
#include <string>

#include "cli/args.h"
#include "cli/display_args.h"
#include "cli/live_display.h"
#include "cli/subcommands.h"
#include "displays/bars.h"
#include "displays/batch.h"
#include "displays/display_driver.h"
#include "platform/kit/refusal.h"
#include "summary/values.h"

namespace cli {
namespace {

// Turns a command line into the form's values and runs one of two displays from them. bars_main
// parses against bars_description, then reads the form's values, the frame step, the screen lines
// and the data table, returning at the first one refused. With follow options it checks two fields
// and hands the replay to run_live_display; otherwise it tests the outputs against the run's
// inputs, makes the check over the whole form and hands the replay to run_display. Both replays
// use the same BarsValues object by reference, so it has to stay in bars_main until they return.
constexpr const char* kCommand = "bars";
// The follow branch passes these positions to bars_check, so they must move with the form's fields
// if those are reordered.
constexpr int kAxisField = 2, kBarCountField = 6;  // of the Bars form's fields
constexpr const char* kUsage =
    "quorin bars [--input NAME] [--axis pop|inst] [--genotypes yes|no] "
    "[--update-display yes|no] [--bars N] [--animate FILE] [--frame-events N] "
    "[--screen 480|350|200] [--data FILE.tsv|.csv|.json] "
    "[--tag KEY=VALUE]... [--provenance FILE.json] "
    "(--gif FILE | --follow [--idle SECONDS] [--graphics auto|kitty|sixel|blocks]) DIR";

}  // namespace

// bars_values_arg and the other shared readers look the options up by the same literal names, so
// an option renamed here has to be renamed there too.
const CommandDescription& bars_description() {
  static const CommandDescription description{
      .name = kCommand,
      .usage = kUsage,
      .summary = "replay the size distribution and save it as GIF, or watch a run live",
      .options = with_stamp_options(with_live_display_options(
          {{"--input", "NAME", "the break file the replay starts at", "break.1"},
           {"--axis",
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
           frame_events_option(true),
           screen_option(),
           data_out_option("--data")})),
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
  // One text serves both numbers: bars_values_arg prints it for a bad --bars, and the frame step's
  // check below prints it itself.
  constexpr const char* kNumbers = "--bars and --frame-events take a number";
  std::optional<displays::BarsValues> values = bars_values_arg(*args, kCommand, kUsage, kNumbers);
  if (!values) {
    return kUsageStatus;
  }
  std::optional<long> frame_events = frame_events_arg(*args, 0);
  if (!frame_events) {
    return usage_error(kCommand, kNumbers, kUsage);
  }
  std::optional<int> lines = screen_lines_arg(*args, kCommand, kUsage);
  std::optional<DataArg> data;
  if (!lines || !data_arg(*args, "--data", kCommand, kUsage, data)) {
    return kUsageStatus;
  }

  displays::BarsValues& v = *values;
  bool bad = false;
  // An empty result has two meanings, no --follow or a refused option; only bad tells them apart,
  // so it is tested before follow.
  std::optional<rundata::FollowOptions> follow = live_display_args(*args, kCommand, kUsage, bad);
  if (bad) {
    return kUsageStatus;
  }
  if (follow) {
    // The run need not be there yet: only the values' own checks.
    for (int field : {kAxisField, kBarCountField}) {
      if (kit::Refusal refused = displays::bars_check(v, field)) {
        return input_error(kCommand, refused.batch_text());
      }
    }
    v.live = std::move(follow);
    // A live display takes its window length from the Run Info form's default, as this command has
    // no option for it.
    v.live_window = summary::RunInfoValues{}.update;
    return run_live_display(kCommand, *args, *lines, [&v](const displays::DisplayDriver& d) {
      return displays::bars_replay(v, d).error;
    });
  }
  if (std::optional<int> refused =
          refuse_outputs(kCommand, kUsage, display_outputs(*args, "--data"),
                         rundata::series_inputs(v.directory, v.ifile))) {
    return *refused;
  }
  if (kit::Refusal refused = kit::first_refusal(v, displays::bars_check, displays::kBarsFields)) {
    return input_error(kCommand, refused.batch_text());
  }

  displays::BatchOutput output{*lines, args->value("--gif"), args->value("--animate"),
                               *frame_events};
  // frame_events_arg gives 0 both for a missing option and for an explicit "--frame-events 0".
  // This flag keeps them apart: missing means automatic spacing, while a given 0 means frames only
  // where the chart is redrawn.
  output.frame_auto = !args->has("--frame-events");
  return run_display(
      kCommand, output,
      [&v](const displays::DisplayDriver& d) {
        return displays::display_batch_error(displays::bars_replay(v, d).error, v.directory);
      },
      data, tables::DisplayTable::for_bars);
}

}  // namespace cli
