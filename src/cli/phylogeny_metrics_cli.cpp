// The metrics mode of "quorin phylogeny". The run is checked as Run Info
// checks it before the genebank is read; the rows are streamed as the
// replay reaches each window's end.
#include "cli/phylogeny_metrics_cli.h"

#include <climits>
#include <memory>

#include "cli/history_args.h"
#include "cli/output_checks.h"
#include "cli/table_args.h"
#include "tables/counts.h"
#include "tables/phylogeny_metrics.h"

namespace cli {
namespace {

// Writes the metrics table for a run's saved genotypes. The arguments are turned into a TableArgs,
// for the output, and a MetricsValues, for the replay; after the output, run and genebank checks,
// write_phylogeny_metrics combines the loaded tree with those values and sends rows through a
// TableWriter.
constexpr const char* kCommand = "phylogeny";

}  // namespace

std::vector<OptionDescription> metrics_options() {
  return {{"--metrics", "",
           "with --run: the phylogenetic metrics of the saved genotypes alive at the end of every "
           "window and of the run, as a table (--format tsv, csv or json)"},
          {"--every", "N",
           "with --metrics: millions of instructions a window; 0: the end of the run only", "100"}};
}

int phylogeny_metrics_main(const ParsedArgs& args, const char* usage) {
  if (!args.has("--run")) {
    return usage_error(kCommand, "--metrics needs --run RUNDIR", usage);
  }
  TableArgs table;
  table.output = args.value_or("--output", "");
  std::optional<tables::Format> format =
      tables::format_named(args.value_or("--format", kTableFormat));
  if (!format) {
    return usage_error(kCommand, "--format with --metrics must be tsv, csv or json", usage);
  }
  table.format = *format;
  std::string error;
  std::optional<StampArgs> stamp = stamp_args(args, error);
  if (!stamp) {
    return usage_error(kCommand, error, usage);
  }
  table.stamp = std::move(*stamp);
  tables::MetricsValues values;
  values.directory = args.value_or("--run", "");
  std::optional<long> every = parse_long(args.value("--every"));
  // Text that is no whole number and values too large for an int are both refused; 0 passes and
  // asks for the end of the run only.
  if (!every || *every > INT_MAX) {
    return usage_error(kCommand, "--every needs a whole number", usage);
  }
  values.every = *every;
  if (std::optional<int> refused = refuse_outputs(kCommand, usage, table_outputs(table),
                                                  history_inputs(args.positional[0], args))) {
    return *refused;
  }
  if (kit::Refusal refused =
          tables::check_counts({values.directory, values.input, values.every, true})) {
    return input_error(kCommand, refused.batch_text());
  }
  HistoryInput in;
  if (int status = load_genebank(kCommand, args.positional[0], false, in)) {
    return status;
  }
  return write_table(kCommand, table, [&](std::FILE* out) {
    std::unique_ptr<summary::Progress> progress = command_progress(true);
    tables::TableWriter w(out, table.format, tables::metrics_shape());
    summary::Result res = tables::write_phylogeny_metrics(in.tree, values, *progress, w);
    // The table is closed only after a complete replay; any other outcome skips finish and goes
    // back to write_table as it is.
    if (res.outcome == summary::Outcome::kDone) {
      w.finish();
    }
    return res;
  });
}

}  // namespace cli
