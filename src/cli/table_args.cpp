// The table commands' output, through tables::TableOutput.
#include "cli/table_args.h"

#include "summary/messages.h"
#include "tables/table_output.h"

namespace cli {

std::vector<OptionDescription> with_table_options(std::vector<OptionDescription> options) {
  options.push_back(
      {"--format", "FORMAT", "the table's format", kTableFormat, {"tsv", "csv", "json"}});
  options.push_back(
      {"--output", "FILE", "where the table goes; standard output without it or with -"});
  return options;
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
  return t;
}

CommandOutput table_output(const TableArgs& table) {
  return {"--output", table.output.empty() ? "-" : table.output};
}

int write_table(std::string_view command,
                const TableArgs& table,
                const std::function<summary::Result(std::FILE*)>& write) {
  tables::TableOutput out;
  if (!out.open(table.output)) {
    return input_error(command, tables::cannot_write(out));
  }
  summary::Result res = write(out.stream());
  if (res.outcome == summary::Outcome::kFatal) {
    input_error(command, res.message);
    return summary::kFatalStatus;
  }
  if (res.outcome != summary::Outcome::kDone) {
    return input_error(command, res.message);
  }
  if (!out.commit()) {
    return input_error(command, tables::cannot_write(out));
  }
  // A followed run that went wrong: the rows read before are written.
  return res.trouble.empty() ? 0 : input_error(command, res.trouble);
}

}  // namespace cli
