// "quorin trace": the Trace form's values as options, the form's check, then
// the trajectory replayed headless to the end of the run; the final screen
// goes to --gif, and with --animate the replay to an animated GIF. With
// --follow the display is shown in the terminal as the run is written.
#include <string>

#include "cli/args.h"
#include "cli/display_args.h"
#include "cli/live_display.h"
#include "cli/subcommands.h"
#include "displays/batch.h"
#include "displays/display_driver.h"
#include "displays/trace.h"
#include "platform/kit/refusal.h"
#include "summary/values.h"
#include "tables/counts.h"

namespace cli {
namespace {

// Reads the options into a displays::TraceValues and then takes one of two paths. With --follow
// the replay runs in the terminal through run_live_display, and only the axis is checked
// beforehand. Otherwise the outputs are held against the run's input files, the whole form is
// checked, and run_display is given callbacks for the replay and for the --data table. Both paths
// draw with the same displays::trace_replay.
constexpr const char* kCommand = "trace";
// An index into the form's fields, used to check the axis alone when following. It has to change
// with the order of those fields, or the live path would check a different one.
constexpr int kAxisField = 4;  // of the Trace form's fields
constexpr const char* kUsage =
    "quorin trace [--input NAME] [--x 80aaa] [--y 45aaa] [--axis pop|inst] [--shrink F] "
    "[--genotypes yes|no] [--animate FILE] [--frame-events N] [--screen 480|350|200] "
    "[--data FILE.tsv|.csv|.json] "
    "[--tag KEY=VALUE]... [--provenance FILE.json] "
    "(--gif FILE | --follow [--idle SECONDS] [--graphics auto|kitty|sixel|blocks]) DIR";

}  // namespace

const CommandDescription& trace_description() {
  static const CommandDescription description{
      .name = kCommand,
      .usage = kUsage,
      .summary = "draw the trajectory of two size classes as GIF, or watch a run live",
      .options = with_stamp_options(with_live_display_options(
          {{"--input", "NAME", "the break file the replay starts at", "break.1"},
           {"--x", "CLASS", "the class on the x-axis: a size, with a label for a genotype",
            "80aaa"},
           {"--y", "CLASS", "the class on the y-axis", "45aaa"},
           {"--axis", "AXIS", "plot populations or instructions", "pop", {"pop", "inst"}},
           {"--shrink", "F", "the plot's scale factor", "1"},
           {"--genotypes", "YES|NO", "trace genotypes, not sizes", "yes", {"yes", "no"}},
           gif_option(),
           animate_option(),
           frame_events_option(false),
           screen_option(),
           data_out_option("--data")})),
      .operands = {{"DIR", "the run directory holding the break files and run summaries"}},
      .example = "quorin trace --x 80aaa --y 45aaa --gif trace.gif ovrana/rd",
  };
  return description;
}

int trace_main(int argc, char** argv) {
  std::optional<ParsedArgs> args =
      parse_display_args(argc, argv, trace_description(), kCommand, kUsage);
  if (!args) {
    return kUsageStatus;
  }
  std::optional<displays::TraceValues> values = trace_values_arg(*args, kCommand, kUsage);
  if (!values) {
    return kUsageStatus;
  }
  std::optional<double> shrink = shrink_arg(*args, kCommand, kUsage);
  if (!shrink) {
    return kUsageStatus;
  }
  // Unlike the helpers around it, this one is not given the command and usage, so its message is
  // made here.
  std::optional<long> frame_events = frame_events_arg(*args, 1);
  if (!frame_events) {
    return usage_error(kCommand, "--frame-events takes a number", kUsage);
  }
  std::optional<int> lines = screen_lines_arg(*args, kCommand, kUsage);
  std::optional<DataArg> data;
  // The return value tells whether --data was acceptable, while data itself may stay empty. If the
  // screen lines were refused, --data is not looked at, so one message is enough.
  if (!lines || !data_arg(*args, "--data", kCommand, kUsage, data)) {
    return kUsageStatus;
  }

  // v refers into values, and the callbacks below capture v by reference; values has to live until
  // the display has run, which it does as a local of this function.
  displays::TraceValues& v = *values;
  v.shrink = static_cast<float>(*shrink);
  // An empty follow has two meanings, and bad separates them: false means that a live display was
  // not asked for, true that its options were refused.
  bool bad = false;
  std::optional<rundata::FollowOptions> follow = live_display_args(*args, kCommand, kUsage, bad);
  if (bad) {
    return kUsageStatus;
  }
  if (follow) {
    // The run need not be there yet, nor its summary: only the axis is checked.
    if (kit::Refusal refused = displays::trace_check(v, kAxisField)) {
      return input_error(kCommand, refused.batch_text());
    }
    v.live = std::move(follow);
    // The live window takes the default update of the run summary's values; no option sets it
    // here.
    v.live_window = summary::RunInfoValues{}.update;
    return run_live_display(kCommand, *args, *lines, [&v](const displays::DisplayDriver& d) {
      return displays::trace_replay(v, d).error;
    });
  }
  // Comes before the form's check, so an output that is refused against the run's files is
  // reported first. The files are derived from the directory and the break file the replay starts
  // at. The live path has returned by now and does not pass through here.
  if (std::optional<int> refused =
          refuse_outputs(kCommand, kUsage, display_outputs(*args, "--data"),
                         rundata::series_inputs(v.directory, v.ifile))) {
    return *refused;
  }
  if (kit::Refusal refused = kit::first_refusal(v, displays::trace_check, displays::kTraceFields)) {
    return input_error(kCommand, refused.batch_text());
  }

  displays::BatchOutput output{*lines, args->value("--gif"), args->value("--animate"),
                               *frame_events};
  // The number in frame_events does not show whether the user chose it, so the option's presence
  // is asked for separately: an explicit --frame-events 1 turns frame_auto off, leaving the option
  // out turns it on.
  output.frame_auto = !args->has("--frame-events");
  // The classes as the table names them: the check has found both.
  auto name = [&v](const std::string& text) {
    const displays::TraceClass c =
        displays::trace_parse_class(text, v.genotypes).value_or(displays::TraceClass{});
    // When sizes are traced, "---" is passed in place of the label, whatever label was parsed.
    return tables::class_name(c.size, v.genotypes ? c.label : "---");
  };
  auto table = [&](std::FILE* out, tables::Format format) {
    return tables::DisplayTable::for_trace(out, format, name(v.gen_x), name(v.gen_y));
  };
  return run_display(
      kCommand, output,
      [&v](const displays::DisplayDriver& d) {
        // The replay's error is turned into the batch command's own result together with the run
        // directory, where the live path returns the error as it is.
        return displays::display_batch_error(displays::trace_replay(v, d).error, v.directory);
      },
      data, table);
}

}  // namespace cli
