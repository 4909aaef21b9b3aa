// "quorin run-info": the Run Info command without its form. Its values go
// through the form's check first, then the same replay writes DIR/run_info and
// DIR/run_info.g.
#include <climits>
#include <cstdio>
#include <memory>

#include "cli/args.h"
#include "cli/subcommands.h"
#include "summary/analysis.h"
#include "summary/messages.h"
#include "summary/values.h"

namespace cli {
namespace {

// The arguments become a RunInfoValues, which must pass the form's own check before govrarun
// replays the run. The replay reports back in one Result, whose outcome picks the exit status and
// whose event count and written paths become the lines on standard output.
constexpr const char* kUsage = "quorin run-info [--input NAME] [--update N] DIR";

}  // namespace

const CommandDescription& run_info_description() {
  static const CommandDescription description{
      .name = "run-info",
      .usage = kUsage,
      .summary = "replay a run and write run_info and run_info.g",
      .options = {{"--input", "NAME", "the break file the replay starts at", "break.1"},
                  {"--update", "N", "millions of instructions in each window of the summary",
                   "100"}},
      .operands = {{"DIR", "the run directory holding the break files"}},
      .example = "quorin run-info ovrana/rd",
  };
  return description;
}

int run_info_main(int argc, char** argv) {
  std::string error;
  auto args = parse_args(argc, argv, 1, run_info_description(), error);
  if (!args) {
    return usage_error("run-info", error, kUsage);
  }
  auto update = parse_long(args->value("--update"));
  // Tested while still a long, so that the narrowing to int below cannot change the value. Whether
  // the number makes sense as a window is left to run_info_check.
  if (!update || *update < INT_MIN || *update > INT_MAX) {
    return usage_error("run-info", "--update needs a whole number", kUsage);
  }
  const summary::RunInfoValues v{args->positional[0], args->value("--input"),
                                 static_cast<int>(*update)};
  if (kit::Refusal refused =
          kit::first_refusal(v, summary::run_info_check, summary::kRunInfoFields)) {
    return input_error("run-info", refused.batch_text());
  }

  std::unique_ptr<summary::Progress> progress = command_progress(true);
  summary::Result res = summary::govrarun(v.directory, v.infile, v.update, *progress);
  // The progress display is destroyed before any message or result is printed, so its output
  // cannot mix with theirs.
  progress.reset();
  if (res.outcome == summary::Outcome::kFatal) {
    // Called for its message alone: the status it returns is dropped in favour of kFatalStatus, so
    // callers can tell a fatal outcome from an ordinary failure.
    input_error("run-info", res.message);
    return summary::kFatalStatus;
  }
  if (res.outcome != summary::Outcome::kDone) {
    return input_error("run-info", res.message);
  }
  std::printf("%lu events\n", static_cast<unsigned long>(res.events));
  for (const std::string& path : res.written) {
    // Entries of written may be empty, and those get no line.
    if (!path.empty()) {
      std::printf("wrote %s\n", path.c_str());
    }
  }
  return 0;
}

}  // namespace cli
