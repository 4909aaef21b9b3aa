// The display subcommands' shared checks, in the order each command makes
// them: the parse and --gif first, --screen after the command's own options.
#include "cli/display_args.h"

#include "displays/divdata.h"
#include "platform/files/destination.h"
#include "tables/table_output.h"

namespace cli {

// Shared pieces from which the display commands build their option lists, read their values and
// run a headless replay. The option builders supply names, help and defaults, and the readers take
// the parsed values back by those same names. A reader that is given the command and usage prints
// its own usage error, so on an empty or false result the caller only has to return the status;
// frame_events_arg is given neither and leaves the message to its caller. run_display comes last,
// taking the table request that data_arg filled in.
OptionDescription gif_option() {
  return {"--gif", "FILE",
          "the GIF the final screen is saved as (required; - for standard output)"};
}

OptionDescription screen_option() {
  return {"--screen",
          "LINES",
          "the lines of the emulated screen drawn on",
          "480",
          {"480", "350", "200"}};
}

// With redraws the help also explains the value 0, so a command passing true here should call
// frame_events_arg with a least of 0, as bars_main does.
OptionDescription frame_events_option(bool redraws) {
  static const std::string plain =
      "an animation frame every N events; without it, about " +
      std::to_string(displays::kAutoFrames) +
      " frames spread over the simulated time the run summary's windows cover (every " +
      std::to_string(displays::kAutoFrameEvents) + " events without window blocks)";
  static const std::string with_redraws =
      plain + "; 0 takes one only where the chart is redrawn for the next window";
  return {"--frame-events", "N", redraws ? with_redraws : plain};
}

// A missing option gives 0 and an unusable one gives nothing. least is itself accepted: with least
// 0, "0" passes and "-1" is refused; with least 1, "0" is refused as well. Since a missing option
// also gives 0, a caller that must know the difference has to ask args.has.
std::optional<long> frame_events_arg(const ParsedArgs& args, long least) {
  if (!args.has("--frame-events")) {
    return 0;
  }
  std::optional<long> n = parse_long(args.value("--frame-events"));
  if (!n || *n < least) {
    return std::nullopt;
  }
  return n;
}

OptionDescription animate_option() {
  return {"--animate", "FILE", "also save the replay as an animated GIF (- for standard output)"};
}

OptionDescription data_out_option(std::string_view name) {
  return {name, "FILE.tsv|.csv|.json",
          "also write the numbers drawn as a table, in the format the extension names (- for TSV "
          "on standard output)"};
}

// Variables are numbered from 1, so the loop includes kDivVariables and the name of variable n
// lands at index n - 1.
std::vector<std::string_view> diversity_variable_names() {
  std::vector<std::string_view> names;
  for (int n = 1; n <= displays::kDivVariables; ++n) {
    names.emplace_back(displays::div_variable(n).name);
  }
  return names;
}

// These rows are written out by hand while the names come from div_variable, so a variable added
// or moved there needs the same change here to keep the indexes matching.
const std::vector<OperandDescription>& diversity_variable_terms() {
  // In the order of the variables' numbers, which the names above follow.
  static const std::vector<OperandDescription> terms = {
      {"Time",
       "the elapsed time of the run, in instructions executed: the data file's start "
       "time plus the steps of the records read so far"},
      {"NumCell", "the number of cells alive"},
      {"NumSize", "the number of different genome sizes alive"},
      {"SizeDiv",
       "the diversity index over sizes as the simulator records it, greater for more sizes "
       "holding more even shares of the cells (the demo's is the Shannon index, -sum p ln p "
       "over the sizes' shares p)"},
      {"AgeSize", "the average age of the sizes alive, as the simulator records it"},
      {"NumGeno", "the number of different genotypes alive (needs data with genotypes)"},
      {"GenoDiv",
       "the diversity index over genotypes, as SizeDiv over sizes (needs data with "
       "genotypes)"},
      {"AgeGeno", "the average age of the genotypes alive (needs data with genotypes)"},
  };
  return terms;
}

std::optional<ParsedArgs> parse_display_args(int argc,
                                             char** argv,
                                             const CommandDescription& description,
                                             std::string_view command,
                                             std::string_view usage) {
  std::string error;
  std::optional<ParsedArgs> args = parse_args(argc, argv, 1, description, error);
  if (!args) {
    usage_error(command, error, usage);
    return std::nullopt;
  }
  // A followed run is shown in the terminal instead.
  if (!args->has("--gif") && !args->has("--follow")) {
    usage_error(command, "--gif FILE is required", usage);
    return std::nullopt;
  }
  return args;
}

// Lists only the options actually given, so a followed run without --gif yields no entry for it.
// Each entry keeps the option's name beside its path, and refuse_outputs takes the list to test
// before anything is written.
std::vector<CommandOutput> display_outputs(const ParsedArgs& args, std::string_view data_option) {
  std::vector<CommandOutput> outputs;
  for (std::string_view option : {std::string_view("--animate"), std::string_view("--gif"),
                                  data_option, std::string_view("--provenance")}) {
    if (args.has(option)) {
      outputs.push_back({std::string(option), args.value_or(option, "")});
    }
  }
  return outputs;
}

std::optional<int> screen_lines_arg(const ParsedArgs& args,
                                    std::string_view command,
                                    std::string_view usage) {
  std::optional<int> lines = displays::batch_screen_lines(args.value("--screen"));
  if (!lines) {
    usage_error(command, "--screen must be 480, 350 or 200", usage);
  }
  return lines;
}

std::optional<double> shrink_arg(const ParsedArgs& args,
                                 std::string_view command,
                                 std::string_view usage) {
  constexpr double kLargestShrink = 9999;
  std::optional<double> shrink = parse_double(args.value("--shrink"));
  // Both ends are accepted: 9999 and -9999 pass, 9999.5 does not.
  if (!shrink || *shrink > kLargestShrink || *shrink < -kLargestShrink) {
    usage_error(command, "--shrink takes a number from -9999 to 9999", usage);
    return std::nullopt;
  }
  return shrink;
}

// There are three results: false means refused with the message printed, true with data empty
// means no table was asked for, and true with data set means one is to be written. data is emptied
// first, so a value from an earlier call cannot be taken for this one's.
bool data_arg(const ParsedArgs& args,
              std::string_view option,
              std::string_view command,
              std::string_view usage,
              std::optional<DataArg>& data) {
  data.reset();
  if (!args.has(option)) {
    // The provenance record describes the table, so without a table it would have no subject.
    if (args.has("--provenance")) {
      usage_error(command,
                  "--provenance describes the " + std::string(option) + " table: give " +
                      std::string(option) + " too",
                  usage);
      return false;
    }
    return true;
  }
  DataArg d;
  d.path = args.value_or(option, "");
  // Standard output has no extension: it takes the table commands' default.
  std::optional<tables::Format> format =
      d.path == files::kStandardOutputName ? tables::Format::kTsv : tables::format_of_path(d.path);
  if (!format) {
    usage_error(command, std::string(option) + " needs a file ending in .tsv, .csv or .json, or -",
                usage);
    return false;
  }
  d.format = *format;
  std::string error;
  std::optional<StampArgs> stamp = stamp_args(args, error);
  if (!stamp) {
    usage_error(command, error, usage);
    return false;
  }
  d.stamp = std::move(*stamp);
  // data is set only once the path, format and stamp have all been accepted, so it is still empty
  // after every false return.
  data = d;
  return true;
}

// Opens the table's destination before the replay, so a path that cannot be opened is reported
// before the work is done. output is this function's own copy, and its data pointer refers to
// table, which must live until batch_display returns. Without data the replay's result alone
// decides the status.
int run_display(std::string_view command,
                displays::BatchOutput output,
                const std::function<std::string(const displays::DisplayDriver&)>& replay,
                const std::optional<DataArg>& data,
                const MakeDataTable& make_table) {
  tables::TableOutput out;
  std::unique_ptr<tables::DisplayTable> table;
  if (data) {
    if (!out.open(data->path)) {
      return input_error(command, tables::cannot_write(out));
    }
    table = make_table(out.stream(), data->format);
    output.data = table.get();
  }
  std::string why = displays::batch_display(output, replay);
  if (!why.empty()) {
    return input_error(command, why);
  }
  if (table) {
    table->finish();
    Stamp stamp(data->stamp);
    // The order matters: the rows are finished, then the stamp, and only then is the table
    // committed, so a stamp that fails here leaves the table uncommitted. The stamp's own commit
    // comes last, and an empty result from it means success, status 0.
    if (std::optional<int> failed = stamp.finish(command)) {
      return *failed;
    }
    if (!out.commit()) {
      return input_error(command, tables::cannot_write(out));
    }
    return stamp.commit(command).value_or(0);
  }
  return 0;
}

// Converts the words and the number but judges neither the bar count's range nor the axis; that is
// left to the form's check. The count is read as a double, so 12.5 gets past this function. The
// caller supplies number_error because its message may cover other numeric options too, as in
// bars_main.
std::optional<displays::BarsValues> bars_values_arg(const ParsedArgs& args,
                                                    std::string_view command,
                                                    std::string_view usage,
                                                    std::string_view number_error) {
  auto genotypes = displays::batch_yes_no(args.value("--genotypes"));
  auto udisplay = displays::batch_yes_no(args.value("--update-display"));
  if (!genotypes || !udisplay) {
    usage_error(command, "--genotypes and --update-display take yes or no", usage);
    return std::nullopt;
  }
  std::optional<double> nbr = parse_double(args.value("--bars"));
  if (!nbr) {
    usage_error(command, number_error, usage);
    return std::nullopt;
  }
  displays::BarsValues v;
  v.directory = args.positional[0];
  v.ifile = args.value("--input");
  v.xaxis = args.value("--axis");
  v.genotypes = *genotypes;
  v.udisplay = *udisplay;
  v.nbr = *nbr;
  return v;
}

// Only the --genotypes word can be refused here. --x and --y are passed on as the text given, with
// no test that they name a genotype or size in the run.
std::optional<displays::TraceValues> trace_values_arg(const ParsedArgs& args,
                                                      std::string_view command,
                                                      std::string_view usage) {
  auto genotypes = displays::batch_yes_no(args.value("--genotypes"));
  if (!genotypes) {
    usage_error(command, "--genotypes takes yes or no", usage);
    return std::nullopt;
  }
  displays::TraceValues v;
  v.directory = args.positional[0];
  v.ifile = args.value("--input");
  v.gen_x = args.value("--x");
  v.gen_y = args.value("--y");
  v.axes = args.value("--axis");
  v.genotypes = *genotypes;
  return v;
}

}  // namespace cli
