// "quorin summary": a run summary file as one long table, checked whole
// before it is written.
#include "cli/args.h"
#include "cli/subcommands.h"
#include "cli/table_args.h"
#include "platform/files/paths.h"
#include "tables/counts.h"
#include "tables/summary_table.h"

namespace cli {
namespace {

// Turns the command line into a tables::SummaryValues and has write_table fill the output from it
// through a callback. The steps go from cheap to final: arguments, then the outputs held against
// the inputs, then the summary's own check, and only after these is the output opened. Bad
// arguments end in a usage error, a summary that fails its check in an input error.
constexpr const char* kUsage =
    "quorin summary [--genotypes] [--input NAME] [--format tsv|csv|json] [--output FILE] "
    "[--tag KEY=VALUE]... [--provenance FILE.json] DIR";

}  // namespace

const CommandDescription& summary_description() {
  static const CommandDescription description{
      .name = "summary",
      .usage = kUsage,
      .summary = "a run summary file as a table (TSV, CSV or JSON)",
      .options = with_table_options(
          {{"--genotypes", "", "read run_info.g, the summary by genotype, not run_info"},
           {"--input", "NAME", "the summary file to read, in place of run_info or run_info.g"}}),
      .operands = {{"DIR", "the run directory holding the run summaries"}},
      .example = "quorin summary --format csv --output run_info.csv ovrana/rd",
  };
  return description;
}

int summary_main(int argc, char** argv) {
  std::string error;
  auto args = parse_args(argc, argv, 1, summary_description(), error);
  if (!args) {
    return usage_error("summary", error, kUsage);
  }
  auto table = table_args(*args, error);
  if (!table) {
    return usage_error("summary", error, kUsage);
  }
  tables::SummaryValues values;
  values.directory = args->positional[0];
  values.input = args->value_or("--input", "");
  values.genotypes = args->has("--genotypes");
  // summary_input is given the values to name the file, so input and genotypes have to be set
  // before this line.
  const rundata::RunInputs inputs{
      {values.directory}, {}, {files::join(values.directory, tables::summary_input(values))}, {}};
  if (std::optional<int> refused =
          refuse_outputs("summary", kUsage, table_outputs(*table), inputs)) {
    return *refused;
  }
  if (kit::Refusal refused = tables::check_summary(values)) {
    return input_error("summary", refused.batch_text());
  }
  return write_table("summary", *table, [&](std::FILE* out) {
    tables::TableWriter w(out, table->format, tables::summary_shape());
    summary::Result res = tables::write_summary(values, w);
    // The table is finished only after a complete write. For another outcome write_table returns
    // before it commits, so the unfinished rows are not kept.
    if (res.outcome == summary::Outcome::kDone) {
      w.finish();
    }
    return res;
  });
}

}  // namespace cli
