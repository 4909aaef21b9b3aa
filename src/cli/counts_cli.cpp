// "quorin counts": the Run Info replay as one long table of every class of
// every window, written as the windows end.
#include <climits>
#include <memory>

#include "cli/args.h"
#include "cli/subcommands.h"
#include "cli/table_args.h"
#include "tables/counts.h"

namespace cli {
namespace {

constexpr const char* kUsage =
    "quorin counts [--every N] [--genotypes] [--input NAME] [--format tsv|csv|json] "
    "[--output FILE] [--tag KEY=VALUE]... [--provenance FILE.json] DIR";

}  // namespace

const CommandDescription& counts_description() {
  static const CommandDescription description{
      .name = "counts",
      .usage = kUsage,
      .summary = "replay a run into a table of every class's counts per window",
      .options = with_table_options(
          {{"--every", "N", "millions of instructions in each window", "100"},
           {"--genotypes", "", "count genotypes, not sizes"},
           {"--input", "NAME", "the break file the replay starts at", "break.1"}}),
      .operands = {{"DIR", "the run directory holding the break files"}},
      .example = "quorin counts --every 50 --output counts.tsv ovrana/rd",
  };
  return description;
}

int counts_main(int argc, char** argv) {
  std::string error;
  auto args = parse_args(argc, argv, 1, counts_description(), error);
  if (!args) {
    return usage_error("counts", error, kUsage);
  }
  auto table = table_args(*args, error);
  if (!table) {
    return usage_error("counts", error, kUsage);
  }
  tables::CountsValues values;
  values.directory = args->positional[0];
  values.input = args->value_or("--input", values.input);
  values.genotypes = args->has("--genotypes");
  auto every = parse_long(args->value_or("--every", "100"));
  if (!every || *every > INT_MAX) {
    return usage_error("counts", "--every needs a whole number", kUsage);
  }
  values.every = *every;
  if (std::optional<int> refused =
          refuse_outputs("counts", kUsage, table_outputs(*table),
                         rundata::series_inputs(values.directory, values.input))) {
    return *refused;
  }
  if (kit::Refusal refused = tables::check_counts(values)) {
    return input_error("counts", refused.batch_text());
  }
  return write_table("counts", *table, [&](std::FILE* out) {
    std::unique_ptr<summary::Progress> progress;
    if (progress_wanted()) {
      progress = std::make_unique<summary::LineProgress>(true);
    } else {
      progress = std::make_unique<summary::NoProgress>();
    }
    tables::TableWriter w(out, table->format, tables::summary_shape());
    summary::Result res = tables::write_counts(values, *progress, w);
    if (res.outcome == summary::Outcome::kDone) {
      w.finish();
    }
    return res;
  });
}

}  // namespace cli
