// What every table command shares on its command line: --format tsv|csv|json,
// --output FILE, --tag KEY=VALUE and --provenance FILE.json, and the way a
// table is written and its failures told.
#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "cli/args.h"
#include "cli/output_checks.h"
#include "cli/provenance.h"
#include "summary/analysis.h"
#include "tables/table_writer.h"

namespace cli {

// What a command that writes tables is told of the run it reads: the tags
// its tables carry and where its provenance goes.
struct StampArgs {
  std::string provenance;                 // --provenance, empty for none
  std::vector<std::string> command_line;  // as given, for the provenance
};

struct TableArgs {
  tables::Format format = tables::Format::kTsv;  // --format, tsv by default
  std::string output;                            // --output, empty for standard output
  StampArgs stamp;                               // --tag and --provenance
};

// The table's format where --format is not given.
inline constexpr std::string_view kTableFormat = "tsv";

// --tag and --provenance, for any command that writes a table.
std::vector<OptionDescription> with_stamp_options(std::vector<OptionDescription> options);
// A command's own options followed by --format, --output, --tag and
// --provenance.
std::vector<OptionDescription> with_table_options(std::vector<OptionDescription> options);

// The --tag values taken into tables::table_tags (run=auto names the run by
// args' first operand, the run directory) and --provenance, from which on
// the inputs read are recorded; nothing, with error set, for a tag refused.
std::optional<StampArgs> stamp_args(const ParsedArgs& args, std::string& error);
// The table options given; nothing, with error set, for an unknown format
// or a tag refused.
std::optional<TableArgs> table_args(const ParsedArgs& args, std::string& error);

// As table_args, for a command whose --format also names a view that is
// not a table (probe's and lineage's "pair"): that name is taken too, with
// the table format left at tsv.
std::optional<TableArgs> table_or_view_args(const ParsedArgs& args,
                                            std::string_view view,
                                            std::string& error);

// Whether a command that prints a listing without them was given any of
// --format, --output, --tag or --provenance, and so writes its table.
bool wants_table(const ParsedArgs& args);

// The table's outputs as refuse_outputs takes them: --output, else standard
// output, and --provenance when given.
std::vector<CommandOutput> table_outputs(const TableArgs& table);
// --provenance, when given, added to outputs.
std::vector<CommandOutput> with_stamp_output(std::vector<CommandOutput> outputs,
                                             const StampArgs& stamp);

// Opens the output, lets write fill the table and commits it: the command's
// exit status. A Result that is not kDone is reported as the batch commands
// do (status 1, or kFatalStatus after a fatal tree error) and leaves no file.
int write_table(std::string_view command,
                const TableArgs& table,
                const std::function<summary::Result(std::FILE*)>& write);

// Around a command's tables, after they are written and before they are
// committed: finish() gives the exit status of a failure, after its message
// (a tag that names a column, a provenance that cannot be written), or
// nothing; commit() after the tables are committed.
class Stamp {
 public:
  explicit Stamp(const StampArgs& args) : args_(args) {}
  std::optional<int> finish(std::string_view command);
  std::optional<int> commit(std::string_view command);

 private:
  const StampArgs& args_;
  std::unique_ptr<ProvenanceOutput> provenance_;  // set while one is written
};

}  // namespace cli
