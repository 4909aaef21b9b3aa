// "quorin counts": the Run Info replay as one long table of every class of
// every window, written as the windows end.
#include <climits>
#include <memory>

#include "cli/args.h"
#include "cli/follow_args.h"
#include "cli/subcommands.h"
#include "cli/table_args.h"
#include "platform/signals/held_signals.h"
#include "tables/counts.h"

namespace cli {
namespace {

// Reads the options into a CountsValues and streams the table through write_table. counts_main
// settles the table's format and destination first, then the window length and the follow options,
// and only then tests the outputs against the input series and the values themselves, so nothing
// is opened for a command line that is refused. The writing happens in the callback, which gets
// the stream from write_table and returns the replay's result to it.
constexpr const char* kUsage =
    "quorin counts [--every N] [--genotypes] [--input NAME] [--follow [--idle SECONDS]] "
    "[--format tsv|csv|json] [--output FILE] [--tag KEY=VALUE]... [--provenance FILE.json] DIR";

}  // namespace

const CommandDescription& counts_description() {
  static const CommandDescription description{
      .name = "counts",
      .usage = kUsage,
      .summary = "replay a run into a table of every class's counts per window",
      .options = with_table_options(with_follow_options(
          {{"--every", "N", "millions of instructions in each window", "100"},
           {"--genotypes", "", "count genotypes, not sizes"},
           {"--input", "NAME", "the break file the replay starts at", "break.1"}})),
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
  values.input = args->value("--input");
  values.genotypes = args->has("--genotypes");
  auto every = parse_long(args->value("--every"));
  // Only the upper limit is tested here: 2147483648 is refused where int has 32 bits, while zero
  // or a negative number goes on with the other values to check_counts.
  if (!every || *every > INT_MAX) {
    return usage_error("counts", "--every needs a whole number", kUsage);
  }
  values.every = *every;
  bool bad = false;
  std::optional<rundata::FollowOptions> follow = follow_args(*args, error, bad);
  if (bad) {
    return usage_error("counts", error, kUsage);
  }
  // Ctrl-C ends a follow as the end of the run would.
  std::optional<signals::HeldSignals> held;
  if (follow) {
    // Signals are held only for a follow, so a plain replay keeps their usual effect. The stop
    // callback refers to held, which is therefore declared outside this block and lasts until
    // write_table has returned.
    held.emplace();
    follow->stop = [&held] { return held->take(); };
  }
  if (std::optional<int> refused =
          refuse_outputs("counts", kUsage, table_outputs(*table),
                         rundata::series_inputs(values.directory, values.input))) {
    return *refused;
  }
  if (kit::Refusal refused = tables::check_counts(values, follow.has_value())) {
    return input_error("counts", refused.batch_text());
  }
  return write_table("counts", *table, [&](std::FILE* out) {
    std::unique_ptr<summary::Progress> progress = command_progress(true);
    tables::TableWriter w(out, table->format, tables::summary_shape());
    summary::Result res = tables::write_counts(values, *progress, w, follow ? &*follow : nullptr);
    // The table is closed off only after a complete replay. On another outcome it stays
    // unfinished, and write_table learns of it from the returned result.
    if (res.outcome == summary::Outcome::kDone) {
      w.finish();
    }
    return res;
  });
}

}  // namespace cli
