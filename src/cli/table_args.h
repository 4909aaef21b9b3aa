// What every table command shares on its command line: --format tsv|csv|json
// and --output FILE, and the way a table is written and its failures told.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "cli/args.h"
#include "cli/output_checks.h"
#include "summary/analysis.h"
#include "tables/table_writer.h"

namespace cli {

struct TableArgs {
  tables::Format format = tables::Format::kTsv;  // --format, tsv by default
  std::string output;                            // --output, empty for standard output
};

// The table's format where --format is not given.
inline constexpr std::string_view kTableFormat = "tsv";

// A command's own options followed by --format and --output.
std::vector<OptionDescription> with_table_options(std::vector<OptionDescription> options);
// The table options given (kTableFormat without --format); nothing, with
// error set, for an unknown format.
std::optional<TableArgs> table_args(const ParsedArgs& args, std::string& error);

// The table's output as refuse_outputs takes it: --output, else standard
// output.
CommandOutput table_output(const TableArgs& table);

// Opens the output, lets write fill the table and commits it: the command's
// exit status. A Result that is not kDone is reported as the batch commands
// do (status 1, or kFatalStatus after a fatal tree error) and leaves no file.
int write_table(std::string_view command,
                const TableArgs& table,
                const std::function<summary::Result(std::FILE*)>& write);

}  // namespace cli
