// What the display subcommands (bars, trace, diversity, gfx-test) share on
// their command lines: --gif FILE is required, --screen names a screen of
// 480, 350 or 200 lines, and a display replayed headless into its GIFs ends
// in the command's exit status. Each check prints its usage error itself, so
// a caller only returns kUsageStatus when one gives nothing.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "cli/args.h"
#include "cli/output_checks.h"
#include "cli/table_args.h"
#include "displays/bars.h"
#include "displays/batch.h"
#include "displays/trace.h"
#include "tables/display_tables.h"

namespace cli {

// The options the display commands share, as their descriptions list them.
OptionDescription gif_option();
OptionDescription screen_option();
OptionDescription animate_option();
OptionDescription data_out_option(std::string_view name);  // --data, or --data-out for diversity
// The names of the diversity variables, the values of --x and --y.
std::vector<std::string_view> diversity_variable_names();
// What each of them is, for the help of the commands that take them.
const std::vector<OperandDescription>& diversity_variable_terms();
inline constexpr std::string_view kDiversityTermsHeading = "variables (of --x and --y)";

// The command line parsed against description, with --gif among the options.
std::optional<ParsedArgs> parse_display_args(int argc,
                                             char** argv,
                                             const CommandDescription& description,
                                             std::string_view command,
                                             std::string_view usage);

// The outputs given among --animate, --gif, data_option (--data, or
// --data-out for diversity) and --provenance, in that order, for
// refuse_outputs.
std::vector<CommandOutput> display_outputs(const ParsedArgs& args, std::string_view data_option);

// --frame-events, as bars and trace describe it: what it does when given,
// and what the replay does without it (frames spread over the run); with
// redraws, that 0 takes a frame only where Bars redraws its chart.
OptionDescription frame_events_option(bool redraws);
// The value of --frame-events, at least least; nothing when it is not a
// number of at least that. Not given: 0, and frames are spread over the run.
std::optional<long> frame_events_arg(const ParsedArgs& args, long least);

// The lines --screen names, 480 when it is not given.
std::optional<int> screen_lines_arg(const ParsedArgs& args,
                                    std::string_view command,
                                    std::string_view usage);

// The shrink factor of --shrink (1 when it is not given): a finite number
// no larger than the four characters of the forms' field can hold (9999
// either way), else nothing, after the usage error.
std::optional<double> shrink_arg(const ParsedArgs& args,
                                 std::string_view command,
                                 std::string_view usage);

// The Bars values of a command line (bars, plot bars): DIR and the Bars
// options, each default as the description states it. Nothing, after the
// usage error, for --genotypes or --update-display not yes or no, or --bars
// not a number (number_error says so).
std::optional<displays::BarsValues> bars_values_arg(const ParsedArgs& args,
                                                    std::string_view command,
                                                    std::string_view usage,
                                                    std::string_view number_error);
// The Trace values of a command line (trace, plot trace): DIR and the
// Trace options but --shrink, which plot trace has not. Nothing, after the
// usage error, for --genotypes not yes or no.
std::optional<displays::TraceValues> trace_values_arg(const ParsedArgs& args,
                                                      std::string_view command,
                                                      std::string_view usage);

// Where the numbers drawn go: a table in the format its extension names.
struct DataArg {
  std::string path;
  tables::Format format = tables::Format::kTsv;
  StampArgs stamp;  // its tags and provenance
};
// The value of option (--data), with --tag and --provenance, or nothing
// when it is not given. False, after the usage error, for a file without
// .tsv, .csv or .json, or a tag refused.
bool data_arg(const ParsedArgs& args,
              std::string_view option,
              std::string_view command,
              std::string_view usage,
              std::optional<DataArg>& data);

// Makes the display's table of the numbers drawn on out.
using MakeDataTable =
    std::function<std::unique_ptr<tables::DisplayTable>(std::FILE* out, tables::Format format)>;

// Runs replay headless into output's GIFs and, when data is given, the
// numbers drawn into a table that make_table makes: 0, or 1 with the
// failure's message on stderr and no table left.
int run_display(std::string_view command,
                displays::BatchOutput output,
                const std::function<std::string(const displays::DisplayDriver&)>& replay,
                const std::optional<DataArg>& data = std::nullopt,
                const MakeDataTable& make_table = nullptr);

}  // namespace cli
