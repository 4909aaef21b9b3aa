// "quorin merge": the tables of many runs, of one kind and one format, as
// one table, for the gather step of a sweep.
#include "cli/args.h"
#include "cli/subcommands.h"
#include "cli/table_args.h"
#include "tables/messages.h"
#include "tables/table_merge.h"

namespace cli {
namespace {

// Joins many tables of one kind into one. The format is settled first, from --format or from the
// first file's name, then the stamp and the output are checked, and only then does merge_tables
// run inside the write_table callback. The same list of paths serves to find the format, to guard
// the inputs and to merge.
constexpr const char* kUsage =
    "quorin merge [--format tsv|csv|json] [--output FILE] [--provenance FILE.json] FILE...";

}  // namespace

const CommandDescription& merge_description() {
  static const CommandDescription description{
      .name = "merge",
      .usage = kUsage,
      .summary = "join tables of one kind (TSV, CSV or JSON) from many runs into one",
      .options = {{"--format",
                   "FORMAT",
                   "the tables' format; by default the one the first file's name ends in",
                   "",
                   {"tsv", "csv", "json"}},
                  {"--output", "FILE",
                   "where the table goes; standard output without it or with -"},
                  {"--provenance", "FILE.json",
                   "also write the version, the command line and each table's name, size and "
                   "SHA-256"}},
      .operands = {{"FILE...", "the tables, each with the same columns in the same order", true}},
      .example = "quorin merge --output counts.tsv runs/*/counts.tsv",
  };
  return description;
}

int merge_main(int argc, char** argv) {
  std::string error;
  auto args = parse_args(argc, argv, 1, merge_description(), error);
  if (!args) {
    return usage_error("merge", error, kUsage);
  }
  const std::vector<std::string>& paths = args->positional;
  if (paths.empty()) {
    return usage_error("merge", tables::kMergeNoFiles, kUsage);
  }
  // Kept apart from the format finally used, because merge_tables is also told whether the user
  // chose it or it came from a file name.
  std::optional<tables::Format> given;
  if (args->has("--format")) {
    given = tables::format_named(args->value_or("--format", ""));
    if (!given) {
      return usage_error("merge", "--format must be tsv, csv or json", kUsage);
    }
  }
  // With no --format, a first file called counts.tsv selects TSV; a name that settles nothing is a
  // usage error quoting that file.
  std::optional<tables::Format> format = tables::merge_format(paths, given);
  if (!format) {
    return usage_error("merge", tables::say(tables::kMergeNoFormat, {paths.front()}), kUsage);
  }
  std::optional<StampArgs> stamp = stamp_args(*args, error);
  if (!stamp) {
    return usage_error("merge", error, kUsage);
  }
  TableArgs table;
  table.format = *format;
  table.output = args->value_or("--output", "");
  table.stamp = std::move(*stamp);
  // The tables to merge are passed as the inputs to protect, so --output a.tsv with a.tsv among
  // the operands is refused before the output is opened over it.
  if (std::optional<int> refused =
          refuse_outputs("merge", kUsage, table_outputs(table), {{}, {}, paths, {}})) {
    return *refused;
  }
  return write_table("merge", table, [&](std::FILE* out) {
    // merge_tables reports by text, empty on success; any other text becomes a bad-input result
    // for write_table to handle.
    std::string refused = tables::merge_tables(paths, *format, given.has_value(), out);
    return refused.empty() ? summary::Result{}
                           : summary::fail(summary::Outcome::kBadInput, refused);
  });
}

}  // namespace cli
