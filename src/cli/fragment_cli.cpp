// "quorin fragment": the Fragment command without its form. The form's
// checks run first, then the same cut writes DIR/OUTPUT.
#include <cstdio>
#include <memory>

#include "cli/args.h"
#include "cli/subcommands.h"
#include "summary/analysis.h"
#include "summary/messages.h"

namespace cli {
namespace {

constexpr const char* kUsage =
    "quorin fragment [--input NAME] [--output NAME] --start S --stop T DIR";

}  // namespace

int fragment_main(int argc, char** argv) {
  std::string error;
  auto args =
      parse_args(argc, argv, 1, {{"--input", "--output", "--start", "--stop"}, {}, 1, 1}, error);
  if (!args) {
    return usage_error("fragment", error, kUsage);
  }
  if (!args->has("--start") || !args->has("--stop")) {
    return usage_error("fragment", "--start and --stop are needed", kUsage);
  }
  auto start = parse_long(args->value_or("--start", ""));
  auto stop = parse_long(args->value_or("--stop", ""));
  if (!start || !stop) {
    return usage_error("fragment", "--start and --stop need whole numbers", kUsage);
  }
  std::string dir = args->positional[0];
  std::string input = args->value_or("--input", "break.1");
  std::string output = args->value_or("--output", "fragment.run");
  for (const char* refused :
       {summary::check_directory(dir), summary::check_input_file(dir, input)}) {
    if (refused != nullptr) {
      return input_error("fragment", refused);
    }
  }

  std::unique_ptr<summary::Progress> progress;
  if (progress_wanted()) {
    progress = std::make_unique<summary::LineProgress>(false);
  } else {
    progress = std::make_unique<summary::NoProgress>();
  }
  summary::Result res = summary::fragmen(input, output, dir, *start, *stop, *progress);
  progress.reset();
  if (res.outcome == summary::Outcome::kFatal) {
    input_error("fragment", res.message);
    return summary::kFatalStatus;
  }
  if (res.outcome != summary::Outcome::kDone) {
    return input_error("fragment", res.message);
  }
  std::printf("wrote %s\n", res.written[0].c_str());
  return 0;
}

}  // namespace cli
