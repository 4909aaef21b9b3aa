// "quorin genotypes": every saved genotype of a genebank directory as one
// table row, read whole before a row is written.
#include "cli/args.h"
#include "cli/history_args.h"
#include "cli/subcommands.h"
#include "cli/table_args.h"
#include "tables/history_tables.h"

namespace cli {
namespace {

// Loads a genebank into memory and writes its table through the shared table writer. The table
// options are read and the outputs checked against the genebank before anything is loaded, and a
// failed load returns before the output is touched.
constexpr const char* kUsage =
    "quorin genotypes [--genome] [--format tsv|csv|json] [--output FILE] "
    "[--tag KEY=VALUE]... [--provenance FILE.json] GBDIR";

}  // namespace

const CommandDescription& genotypes_description() {
  static const CommandDescription description{
      .name = "genotypes",
      .usage = kUsage,
      .summary = "the saved genotypes of a genebank, one row each",
      .options = with_table_options(
          {{"--genome", "", "add each genome as its opcodes' letters (0-9, a-v)"}}),
      .operands = {{"GBDIR", "the genebank directory holding the NNNN.gen files"}},
      .example = "quorin genotypes --format csv --output genotypes.csv ovrana/gb",
  };
  return description;
}

int genotypes_main(int argc, char** argv) {
  std::string error;
  auto args = parse_args(argc, argv, 1, genotypes_description(), error);
  if (!args) {
    return usage_error("genotypes", error, kUsage);
  }
  auto table = table_args(*args, error);
  if (!table) {
    return usage_error("genotypes", error, kUsage);
  }
  // The one flag steers both the load and the writing; the genome column can only be filled if the
  // genomes were read in.
  const bool genome = args->has("--genome");
  // This command offers no --run, so history_inputs names just the genebank directory here.
  if (std::optional<int> refused = refuse_outputs("genotypes", kUsage, table_outputs(*table),
                                                  history_inputs(args->positional[0], *args))) {
    return *refused;
  }
  HistoryInput in;
  // Any status but 0 means the message is already printed, so it is passed on as it is.
  if (int status = load_genebank("genotypes", args->positional[0], genome, in)) {
    return status;
  }
  // write_genotypes reports nothing back, so the callback returns a default Result.
  return write_table("genotypes", *table, [&](std::FILE* out) {
    tables::write_genotypes(in.table, genome, table->format, out);
    return summary::Result{};
  });
}

}  // namespace cli
