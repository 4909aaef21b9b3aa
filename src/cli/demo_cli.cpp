// "quorin demo DIR": writes a synthetic run under DIR/ovrana so that quorin
// started in DIR opens it with its compiled-in directories. An existing run
// there is never mixed with the new one: the command refuses, or with
// --force replaces it and removes what is left of the old run. The run is
// made in a hidden directory (demo/staging.h) with the signals that end
// the program held, and put in place only when whole: an interrupted or
// failed demo leaves DIR as it was. A run the disk has no room for is
// refused before anything is written. With --live the run is written in
// place at a rate of events a second, as the simulator writes one, for
// following; Ctrl-C ends it early, finished where it stopped.
#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include "cli/args.h"
#include "cli/subcommands.h"
#include "demo/genebank_writer.h"
#include "demo/run.h"
#include "demo/staging.h"
#include "platform/files/disk_space.h"
#include "platform/files/output_file.h"
#include "platform/files/paths.h"
#include "platform/signals/held_signals.h"
#include "rundata/break_line.h"
#include "rundata/diversity_series.h"

namespace cli {
namespace {

constexpr const char* kUsage =
    "quorin demo DIR [--seed N] [--events N] [--text-diversity] [--compress] [--force] "
    "[--live [--rate EVENTS_PER_SECOND]]";
constexpr std::uint64_t kProgressEvents = 2000000;  // runs this long show progress
constexpr const char* kLiveRate = "20000";          // events a second of a live run

// The paths a finished run wrote, to tell the old run's leftovers apart.
std::vector<std::string> written_files(const std::string& dir,
                                       const demo::DemoSummary& s,
                                       bool compressed) {
  // The paths are compared as plain strings with those of existing_run_files, so they must be
  // built from the same directory and spelled the same way.
  std::string rd = demo::run_dir(dir), gb = demo::genebank_dir(dir);
  std::vector<std::string> out;
  for (int i = 1; i <= s.break_files; ++i) {
    // With compress the first file is break.1.gz, so an old plain break.1 is missing from this
    // list and gets removed as a leftover.
    out.push_back(files::series_file(rd, "break", i) + (compressed ? ".gz" : ""));
  }
  for (int i = 1; i <= s.diversity_files; ++i) {
    out.push_back(files::series_file(rd, rundata::kDivDataBase, i));
  }
  out.push_back(files::join(rd, rundata::kDivRangeName));
  out.push_back(files::join(gb, "opcode.map"));
  for (int size : s.genebank_sizes) {
    out.push_back(files::join(gb, demo::genebank_name(size)));
  }
  return out;
}

void print_written(const char* verb, const std::string& where, const demo::DemoSummary& summary) {
  std::printf(
      "quorin demo: %s %llu events, %llu million instructions, in %s: break files %d, "
      "diversity files %d, genebank files %zu with %d genotypes\n",
      verb, static_cast<unsigned long long>(summary.events),
      static_cast<unsigned long long>(summary.end_time / rundata::kMillion), where.c_str(),
      summary.break_files, summary.diversity_files, summary.genebank_sizes.size(),
      summary.saved_genotypes);
}

// A live run goes straight where it is followed, the old run (with
// --force) removed first; Ctrl-C is taken, and the run finished there.
int write_live(const std::string& dir,
               const std::string& where,
               const std::vector<std::string>& old,
               demo::DemoOptions options) {
  for (const std::string& path : old) {
    if (!files::remove_file(path)) {
      return input_error("demo", "cannot remove " + path + " of the old run");
    }
  }
  signals::HeldSignals held;
  options.interrupted = [&held] { return held.take(); };
  demo::DemoSummary summary;
  std::string error;
  if (!demo::write_demo_run(dir, options, summary, error)) {
    return input_error("demo", error);
  }
  print_written(summary.interrupted ? "stopped, leaving a run of" : "wrote a live run of", where,
                summary);
  return 0;
}

}  // namespace

const CommandDescription& demo_description() {
  static const std::string events_help =
      "how many births and deaths the run holds, at most " + std::to_string(demo::kMaxEvents) +
      " (about 8.5 bytes each on disk); a run the disk has no room for is refused";
  static const CommandDescription description{
      .name = "demo",
      .usage = kUsage,
      .summary = "write a synthetic run directory to try quorin on",
      .options = {{"--seed", "N", "the random seed of the run", "2"},
                  {"--events", "N", events_help, "250000"},
                  {"--text-diversity", "", "write the diversity data as text, not binary"},
                  {"--compress", "", "write the break files gzip-compressed: break.1.gz, ..."},
                  {"--force", "", "replace a run already in DIR/ovrana"},
                  {"--live", "",
                   "write the run in place as it is made, file by file at --rate, the "
                   "genebank and diversity files growing too; Ctrl-C ends it, a valid run"},
                  {"--rate", "EVENTS_PER_SECOND", "with --live, the events written a second",
                   kLiveRate}},
      .operands = {{"DIR", "where the run goes: DIR/ovrana/rd and DIR/ovrana/gb"}},
      .example = "quorin demo . && quorin run-info ovrana/rd",
  };
  return description;
}

int demo_main(int argc, char** argv) {
  std::string error;
  auto args = parse_args(argc, argv, 1, demo_description(), error);
  if (!args) {
    return usage_error("demo", error, kUsage);
  }
  demo::DemoOptions options;
  if (args->has("--seed")) {
    auto seed = parse_long(args->value_or("--seed", ""));
    if (!seed || *seed < 0) {
      return usage_error("demo", "--seed needs a whole number of 0 or more", kUsage);
    }
    options.seed = static_cast<std::uint64_t>(*seed);
  }
  if (args->has("--events")) {
    auto events = parse_long(args->value_or("--events", ""));
    if (!events || *events < 1 || static_cast<std::uint64_t>(*events) > demo::kMaxEvents) {
      return usage_error(
          "demo", "--events needs a whole number from 1 to " + std::to_string(demo::kMaxEvents),
          kUsage);
    }
    options.events = static_cast<std::uint64_t>(*events);
  }
  if (args->has("--rate") && !args->has("--live")) {
    return usage_error("demo", "--rate needs --live", kUsage);
  }
  if (args->has("--live")) {
    auto rate = parse_double(args->value_or("--rate", kLiveRate));
    if (!rate || *rate <= 0) {
      return usage_error("demo", "--rate needs a number of events a second above 0", kUsage);
    }
    options.live_rate = *rate;
  }
  options.text_diversity = args->has("--text-diversity");
  options.compress = args->has("--compress");
  options.progress = progress_wanted() && options.events >= kProgressEvents;
  std::string dir = args->positional[0];
  if (dir.empty()) {
    return usage_error("demo", "DIR must not be empty", kUsage);
  }
  while (dir.size() > 1 && dir.back() == '/') {
    dir.pop_back();
  }
  std::string where = files::join(dir, "ovrana");

  std::vector<std::string> old = demo::existing_run_files(dir);
  bool force = args->has("--force");
  if (!old.empty() && !force) {
    return input_error("demo", where + " already holds a run (" + std::to_string(old.size()) +
                                   " files); use --force to replace it");
  }
  const std::uint64_t needed = demo::estimated_run_bytes(options);
  const std::optional<std::uint64_t> room = files::free_disk_bytes(where);
  if (room && *room < needed) {
    constexpr double kMB = 1e6;
    char text[160];
    std::snprintf(text, sizeof text,
                  "a run of %llu events needs about %.1f MB; the disk has %.1f MB free",
                  static_cast<unsigned long long>(options.events), needed / kMB, *room / kMB);
    return input_error("demo", where + ": " + text);
  }
  if (options.live_rate > 0) {
    return write_live(dir, where, old, options);
  }
  // Held before the staging is made, so that it is removed before a held
  // signal ends the program.
  signals::HeldSignals held;
  demo::RunStaging staging;
  if (!staging.open(dir, error)) {
    return input_error("demo", error);
  }
  options.interrupted = [&held] { return held.pending(); };
  demo::DemoSummary summary;
  if (!demo::write_demo_run(staging.root(), options, summary, error)) {
    // Interrupted: the staging goes, then the signal ends the program.
    return error.empty() ? 1 : input_error("demo", error);
  }
  if (!staging.install(error)) {
    return input_error("demo", error + "; the run in " + where + " is incomplete");
  }
  int removed = 0;
  std::vector<std::string> kept = written_files(dir, summary, options.compress);
  for (const std::string& path : old) {
    if (std::find(kept.begin(), kept.end(), path) == kept.end()) {
      if (!files::remove_file(path)) {
        return input_error("demo", "cannot remove " + path + " of the old run");
      }
      ++removed;
    }
  }
  print_written(old.empty() ? "wrote a run of" : "replaced the run with one of", where, summary);
  if (removed > 0) {
    std::printf("quorin demo: removed what was left of the old run: %d files\n", removed);
  }
  return 0;
}

}  // namespace cli
