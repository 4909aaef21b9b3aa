// The table commands' output, through tables::TableOutput, and the tags and
// provenance around it.
#include "cli/table_args.h"

#include "platform/files/input_record.h"
#include "summary/messages.h"
#include "tables/table_output.h"
#include "tables/table_tags.h"

namespace cli {

// Builds the option lists shared by the table commands, reads those options back from the parsed
// arguments, and runs the write that follows. The tags do not travel in TableArgs: stamp_args puts
// them into the shared tables::table_tags, and Stamp::finish later looks there for a clash. So a
// command has to call table_args, table_or_view_args or stamp_args before it reads its inputs or
// calls write_table. write_table then fixes the order in which the table and its provenance are
// written and committed.
std::vector<OptionDescription> with_stamp_options(std::vector<OptionDescription> options) {
  options.push_back({"--tag", "KEY=VALUE",
                     "a column KEY of that VALUE first in every row of every table (repeatable; "
                     "run=auto takes the run directory's name)"});
  options.push_back({"--provenance", "FILE.json",
                     "also write the version, the command line, the tags and each input's name, "
                     "size and SHA-256"});
  return options;
}

std::vector<OptionDescription> with_table_options(std::vector<OptionDescription> options) {
  options.push_back(
      {"--format", "FORMAT", "the table's format", kTableFormat, {"tsv", "csv", "json"}});
  options.push_back(
      {"--output", "FILE", "where the table goes; standard output without it or with -"});
  return with_stamp_options(std::move(options));
}

std::optional<StampArgs> stamp_args(const ParsedArgs& args, std::string& error) {
  // An empty string means the tags were accepted. A command without operands passes an empty
  // directory name.
  error = tables::set_table_tags(args.values_of("--tag"),
                                 args.positional.empty() ? "" : args.positional[0]);
  if (!error.empty()) {
    return std::nullopt;
  }
  StampArgs stamp{args.value_or("--provenance", ""), args.command_line};
  if (!stamp.provenance.empty()) {
    files::input_record_start();  // before the command reads anything
  }
  return stamp;
}

std::optional<TableArgs> table_args(const ParsedArgs& args, std::string& error) {
  TableArgs t;
  auto format = tables::format_named(args.value_or("--format", kTableFormat));
  if (!format) {
    error = "--format must be tsv, csv or json";
    return std::nullopt;
  }
  t.format = *format;
  t.output = args.value("--output");
  // The tags come last because stamp_args changes shared state and may start the input record; an
  // unknown format returns before either happens.
  std::optional<StampArgs> stamp = stamp_args(args, error);
  if (!stamp) {
    return std::nullopt;
  }
  t.stamp = std::move(*stamp);
  return t;
}

std::optional<TableArgs> table_or_view_args(const ParsedArgs& args,
                                            std::string_view view,
                                            std::string& error) {
  const std::string format = args.value_or("--format", kTableFormat);
  if (format != view) {
    std::optional<TableArgs> table = table_args(args, error);
    // table_args fails for a format or for a tag, and only the format's message has to name the
    // view as well. With the view "pair", --format xml gets the list ending in "json or pair",
    // while --format csv with a refused tag keeps the tag's message.
    if (!table && !tables::format_named(format)) {
      error = "--format must be tsv, csv, json or " + std::string(view);
    }
    return table;
  }
  std::optional<StampArgs> stamp = stamp_args(args, error);
  if (!stamp) {
    return std::nullopt;
  }
  TableArgs table;
  table.output = args.value_or("--output", "");
  table.stamp = std::move(*stamp);
  return table;
}

bool wants_table(const ParsedArgs& args) {
  return args.has("--format") || args.has("--output") || args.has("--tag") ||
         args.has("--provenance");
}

std::vector<CommandOutput> with_stamp_output(std::vector<CommandOutput> outputs,
                                             const StampArgs& stamp) {
  if (!stamp.provenance.empty()) {
    outputs.push_back({"--provenance", stamp.provenance});
  }
  return outputs;
}

std::vector<CommandOutput> table_outputs(const TableArgs& table) {
  // An empty output means standard output and is passed on as "-", so the list has an entry for
  // the table in either case.
  return with_stamp_output({{"--output", table.output.empty() ? "-" : table.output}}, table.stamp);
}

std::optional<int> Stamp::finish(std::string_view command) {
  // The message goes out through input_error, but its status is dropped: a tag clash counts as a
  // usage error.
  if (!tables::table_tags.clash.empty()) {
    input_error(command, tables::table_tags.clash);
    return kUsageStatus;
  }
  if (!args_.provenance.empty()) {
    // From here a non-null provenance_ tells commit() that there is something to commit; without
    // --provenance it stays null and commit() does nothing.
    provenance_ = std::make_unique<ProvenanceOutput>();
    if (!provenance_->write(args_.provenance, args_.command_line)) {
      return input_error(command, "cannot write " + args_.provenance);
    }
  }
  return std::nullopt;
}

std::optional<int> Stamp::commit(std::string_view command) {
  if (provenance_ && !provenance_->commit()) {
    return input_error(command, "cannot write " + args_.provenance);
  }
  return std::nullopt;
}

int write_table(std::string_view command,
                const TableArgs& table,
                const std::function<summary::Result(std::FILE*)>& write) {
  tables::TableOutput out;
  if (!out.open(table.output)) {
    return input_error(command, tables::cannot_write(out));
  }
  // Stamp keeps a reference to table.stamp, not a copy, so the TableArgs has to outlive it.
  Stamp stamp(table.stamp);
  summary::Result res = write(out.stream());
  if (res.outcome == summary::Outcome::kFatal) {
    input_error(command, res.message);
    return summary::kFatalStatus;
  }
  if (res.outcome != summary::Outcome::kDone) {
    return input_error(command, res.message);
  }
  // The provenance is written before the table is committed, so a tag clash or a failed write
  // returns with the table uncommitted. Its own commit comes after the table's, so a table that
  // cannot be committed leaves the provenance uncommitted too. If only that last commit fails, the
  // table is already in place.
  if (std::optional<int> failed = stamp.finish(command)) {
    return *failed;
  }
  if (!out.commit()) {
    return input_error(command, tables::cannot_write(out));
  }
  if (std::optional<int> failed = stamp.commit(command)) {
    return *failed;
  }
  // A followed run that went wrong: the rows read before are written.
  return res.trouble.empty() ? 0 : input_error(command, res.trouble);
}

}  // namespace cli
