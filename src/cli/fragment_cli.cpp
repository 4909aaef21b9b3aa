// "quorin fragment": the Fragment command without its form. Its values go
// through the form's check first, then the same cut writes DIR/OUTPUT.
#include <cstdio>
#include <memory>

#include "cli/args.h"
#include "cli/subcommands.h"
#include "summary/analysis.h"
#include "summary/messages.h"
#include "summary/values.h"

namespace cli {
namespace {

// Checks a request in widening steps and then cuts the fragment: the options must parse, both
// times must be given and be whole numbers, and the form's check must accept the values together.
// Only then does the cut run, and its outcome picks the exit status.
constexpr const char* kUsage =
    "quorin fragment [--input NAME] [--output NAME] --start S --stop T DIR";

}  // namespace

const CommandDescription& fragment_description() {
  static const CommandDescription description{
      .name = "fragment",
      .usage = kUsage,
      .summary = "cut a stretch of simulated time into a break file",
      .options = {{"--input", "NAME", "the break file the run starts at", "break.1"},
                  {"--output", "NAME", "the fragment written in DIR", "fragment.run"},
                  {"--start", "S", "where the fragment starts, in millions of instructions"},
                  {"--stop", "T", "where it stops, in millions of instructions"}},
      .operands = {{"DIR", "the run directory holding the break files"}},
      .example = "quorin fragment --start 10 --stop 20 ovrana/rd",
  };
  return description;
}

int fragment_main(int argc, char** argv) {
  std::string error;
  auto args = parse_args(argc, argv, 1, fragment_description(), error);
  if (!args) {
    return usage_error("fragment", error, kUsage);
  }
  // Neither option has a default, so their absence is caught here and gets its own message instead
  // of the one about whole numbers.
  if (!args->has("--start") || !args->has("--stop")) {
    return usage_error("fragment", "--start and --stop are needed", kUsage);
  }
  auto start = parse_long(args->value("--start"));
  auto stop = parse_long(args->value("--stop"));
  if (!start || !stop) {
    return usage_error("fragment", "--start and --stop need whole numbers", kUsage);
  }
  // Filled by position with the directory first, while fragmen below takes it third. All three
  // names are strings, so a swapped pair would still compile.
  const summary::FragmentValues v{args->positional[0], args->value("--input"),
                                  args->value("--output"), *start, *stop};
  if (kit::Refusal refused =
          kit::first_refusal(v, summary::fragment_check, summary::kFragmentFields)) {
    return input_error("fragment", refused.batch_text());
  }

  std::unique_ptr<summary::Progress> progress = command_progress(false);
  summary::Result res =
      summary::fragmen(v.infile, v.oufile, v.directory, v.start, v.stop, *progress);
  // Ends the progress display before any message or the "wrote" line is printed.
  progress.reset();
  // A fatal outcome prints its message the same way as other failures, but input_error's status is
  // dropped for kFatalStatus, so a script can tell the two apart.
  if (res.outcome == summary::Outcome::kFatal) {
    input_error("fragment", res.message);
    return summary::kFatalStatus;
  }
  if (res.outcome != summary::Outcome::kDone) {
    return input_error("fragment", res.message);
  }
  // The name comes from the result, and is read only once the outcome is kDone.
  std::printf("wrote %s\n", res.written[0].c_str());
  return 0;
}

}  // namespace cli
