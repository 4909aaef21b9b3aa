// "quorin phylogeny": the tree of the saved genotypes in one of four forms,
// with each genotype's life in the run when --run names one. The genebank
// and the run are read whole before anything is written.
#include "cli/args.h"
#include "cli/history_args.h"
#include "cli/phylogeny_metrics_cli.h"
#include "cli/subcommands.h"
#include "cli/table_args.h"
#include "tables/history_tables.h"

namespace cli {
namespace {

// The options of the tree's forms, then those of --metrics.
std::vector<OptionDescription> with_metrics_options(std::vector<OptionDescription> options) {
  // The temporary vector lives until the loop ends, so the references into it hold. Appending puts
  // the metrics options after those of the tree's forms.
  for (OptionDescription& o : metrics_options()) {
    options.push_back(o);
  }
  return options;
}

constexpr const char* kUsage =
    "quorin phylogeny [--run RUNDIR] [--metrics [--every N]] "
    "[--format alife|newick|edges|json|tsv|csv] [--output FILE] [--tag KEY=VALUE]... "
    "[--provenance FILE.json] GBDIR";

}  // namespace

const CommandDescription& phylogeny_description() {
  static const CommandDescription description{
      .name = "phylogeny",
      .usage = kUsage,
      .summary = "a genebank's phylogeny (ALife CSV, Newick, edges, JSON) or its metrics in a run",
      .options = with_stamp_options(with_metrics_options(
          {run_option(),
           {"--format",
            "FORMAT",
            "alife: the ALife data standard's CSV; newick: one tree per root; edges: "
            "Parent,Identity for ggmuller; json: the alife columns as one document; with "
            "--metrics tsv (the default), csv or json",
            "alife",
            {"alife", "newick", "edges", "json", "tsv", "csv"}},
           {"--output", "FILE", "where the phylogeny goes; standard output without it"}})),
      .operands = {{"GBDIR", "the genebank directory holding the NNNN.gen files"}},
      .example = "quorin phylogeny --run ovrana/rd --output phylogeny.csv ovrana/gb",
  };
  return description;
}

int phylogeny_main(int argc, char** argv) {
  std::string error;
  auto args = parse_args(argc, argv, 1, phylogeny_description(), error);
  if (!args) {
    return usage_error("phylogeny", error, kUsage);
  }
  // This must precede the format check: the two modes share --format but accept different words,
  // and tsv or csv would be refused below.
  if (args->has("--metrics")) {
    return phylogeny_metrics_main(*args, kUsage);
  }
  // The option's list admits all six words for both modes, so tsv without --metrics passes the
  // parser and is turned away here.
  auto format = tables::phylogeny_format_named(args->value("--format"));
  if (!format) {
    return usage_error("phylogeny", "--format must be alife, newick, edges or json", kUsage);
  }
  // table.format is left at its default, because the tree's form is not a table format; the
  // callback uses *format instead.
  TableArgs table;
  table.output = args->value_or("--output", "");
  std::optional<StampArgs> stamp = stamp_args(*args, error);
  if (!stamp) {
    return usage_error("phylogeny", error, kUsage);
  }
  table.stamp = std::move(*stamp);
  if (std::optional<int> refused = refuse_outputs("phylogeny", kUsage, table_outputs(table),
                                                  history_inputs(args->positional[0], *args))) {
    return *refused;
  }
  HistoryInput in;
  if (int status = load_genebank("phylogeny", args->positional[0], false, in)) {
    return status;
  }
  if (args->has("--run")) {
    // No time is passed, so the run is taken to its end; only lineage has --at.
    if (int status = load_run("phylogeny", args->value_or("--run", ""), std::nullopt, in)) {
      return status;
    }
  }
  // Everything has been loaded by now, so a genebank or run that cannot be read ends the command
  // before any output is begun. Without --run the writer gets a null pointer for the run.
  return write_table("phylogeny", table, [&](std::FILE* out) {
    tables::write_phylogeny(in.tree, in.table, in.run ? &*in.run : nullptr, *format, out);
    return summary::Result{};
  });
}

}  // namespace cli
