// "quorin diversity": the Diversity form's values as options, the same
// checks, then the plot drawn headless through the whole data series and
// written to --gif.
#include <string>

#include "cli/args.h"
#include "cli/display_args.h"
#include "cli/subcommands.h"
#include "displays/batch.h"
#include "displays/diversity.h"
#include "platform/files/paths.h"
#include "rundata/diversity_series.h"

namespace cli {
namespace {

// Turns the command line into one DiversityValues and replays it headless. Usage errors are
// settled first, then outputs that would clash with the files read, then the form's own check of
// the values, and each step returns its own exit status, so no drawing starts until the whole
// request has passed. The table of numbers drawn and the replay both work from the same values
// object.
constexpr const char* kCommand = "diversity";
constexpr const char* kUsage =
    "quorin diversity [--x Time] [--y GenoDiv] [--data divdat.1] [--range divrange] "
    "[--shrink F] [--screen 480|350|200] [--data-out FILE.tsv|.csv|.json] "
    "[--tag KEY=VALUE]... [--provenance FILE.json] --gif FILE DIR";

}  // namespace

const CommandDescription& diversity_description() {
  // Built on the first call and kept to the program's end, so the parser and the help can hold the
  // returned reference.
  static const CommandDescription description{
      .name = kCommand,
      .usage = kUsage,
      .summary = "plot two diversity indices as GIF",
      .options = with_stamp_options(
          {{"--x", "VAR", "the variable on the x-axis", "Time", diversity_variable_names()},
           {"--y", "VAR", "the variable on the y-axis", "GenoDiv", diversity_variable_names()},
           {"--data", "NAME", "the first diversity data file of the series",
            rundata::kDivDataFirst},
           {"--range", "NAME", "the file of the variables' ranges", rundata::kDivRangeName},
           {"--shrink", "F", "the plot's scale factor", "1"},
           gif_option(),
           screen_option(),
           data_out_option("--data-out")}),
      .operands = {{"DIR", "the run directory holding the diversity data"}},
      .example = "quorin diversity --x NumGeno --y GenoDiv --gif diversity.gif ovrana/rd",
      .terms_heading = kDiversityTermsHeading,
      .terms = diversity_variable_terms(),
  };
  return description;
}

int diversity_main(int argc, char** argv) {
  std::optional<ParsedArgs> args =
      parse_display_args(argc, argv, diversity_description(), kCommand, kUsage);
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
  // The lines are tested first, so a bad --screen ends the command with its one message and
  // data_arg adds no second. Without --data-out the call succeeds and leaves data empty.
  if (!lines || !data_arg(*args, "--data-out", kCommand, kUsage, data)) {
    return kUsageStatus;
  }

  displays::DiversityValues v;
  v.directory = args->positional[0];
  v.x_var = args->value("--x");
  v.y_var = args->value("--y");
  v.datafile = args->value("--data");
  v.rangefile = args->value("--range");
  // shrink_arg has already held the number to 9999 either way, so narrowing it to float cannot
  // overflow.
  v.shrink = static_cast<float>(*shrink);
  rundata::RunInputs inputs = rundata::series_inputs(v.directory, v.datafile);
  // The range file is not part of the data series, so it is added by hand; without this line an
  // output naming it would not be refused and could overwrite it.
  inputs.files.push_back(files::join(v.directory, v.rangefile));
  if (std::optional<int> refused =
          refuse_outputs(kCommand, kUsage, display_outputs(*args, "--data-out"), inputs)) {
    return *refused;
  }
  if (kit::Refusal refused =
          kit::first_refusal(v, displays::diversity_check, displays::kDiversityFields)) {
    return input_error(kCommand, refused.batch_text());
  }

  displays::BatchOutput output{*lines, args->value("--gif"), "", 0};
  // Holds v by reference, as the replay below does; both run inside run_display, while v is still
  // in scope. It is handed over even without --data-out, since data decides whether a table is
  // made.
  auto table = [&v](std::FILE* out, tables::Format format) {
    return tables::DisplayTable::for_diversity(out, format, v.x_var, v.y_var);
  };
  return run_display(
      kCommand, output,
      [&v](const displays::DisplayDriver& drv) { return displays::diversity_replay(v, drv).text; },
      data, table);
}

}  // namespace cli
