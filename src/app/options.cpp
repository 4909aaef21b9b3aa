// The interactive program's options, checked in full before anything
// starts, and the help that lists them with the batch subcommands.
#include "app/options.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "cli/help_text.h"
#include "cli/nearest_name.h"
#include "cli/subcommands.h"

namespace app {

namespace {

// Defines the interactive program's command line once, as a description that both the help printer
// and the parser read. The parser first rejects a stray leading word, then lets cli::parse_args
// split argv against the description, and last checks each value itself, because parse_args does
// not compare values with the listed choices. Every refusal goes through one helper that prints
// the message with the usage and yields status 2, so a caller gets either complete options or
// nothing.
constexpr const char* kUsage =
    "usage: quorin [--script FILE] [--screen 480|350|200] [--graphics sixel|kitty|blocks]\n"
    "              [--pace SECONDS]\n"
    "       quorin SUBCOMMAND [OPTIONS] ...\n"
    "       quorin help SUBCOMMAND\n";

// Returns the status instead of exiting, so that callers can store it and return nothing. The
// format has no final newline because kUsage ends with its own.
int option_error(const std::string& message) {
  std::fprintf(stderr, "quorin: %s\n%s", message.c_str(), kUsage);
  return 2;
}

}  // namespace

// The static object is built on the first call and outlives every ParsedArgs that points to it.
// Its name stays empty, which keeps parse_args from adding --quiet. The defaults "480" and "20"
// are repeated in parse_program_options(), so change both together.
const cli::CommandDescription& program_description() {
  static const cli::CommandDescription description{
      .usage = kUsage,
      .summary = "With no subcommand, quorin starts the interactive program in the terminal.",
      .options = {{"--script", "FILE", "run it headless, with its keys read from FILE"},
                  {"--screen",
                   "N",
                   "height of the emulated graphics screen",
                   "480",
                   {"480", "350", "200"}},
                  {"--graphics",
                   "KIND",
                   "how the terminal shows graphics; detected by default",
                   "",
                   {"sixel", "kitty", "blocks"}},
                  {"--pace", "SECONDS",
                   "seconds a Bars or Trace replay takes over its run, 0 for full speed; + and - "
                   "double and halve the pace",
                   "20"},
                  {"--show-error", "MESSAGE",
                   "with --script: open with an error window of MESSAGE, to look at its layout"}},
  };
  return description;
}

void print_help() {
  std::string out = std::string(kUsage) + "\n" + std::string(program_description().summary) + "\n";
  for (const cli::OptionDescription& option : program_description().options) {
    cli::add_option_entry(out, option);
  }
  // Added by hand because the description lacks these two: run() in start.cpp answers them before
  // the option parser is reached.
  cli::add_help_entry(out, "--version", "show the version and the libraries linked, and exit");
  cli::add_help_entry(out, "--help", "show this help and exit (also -h)");
  out += "\nsubcommands (quorin SUBCOMMAND --help shows each one's options):\n";
  // The table has no count; an entry with a null name ends it.
  for (const cli::Subcommand* s = cli::kSubcommands; s->name != nullptr; ++s) {
    cli::add_help_entry(out, s->name, s->description().summary);
  }
  std::fputs(out.c_str(), stdout);
}

std::optional<ProgramOptions> parse_program_options(int argc, char** argv, int& status) {
  status = 2;
  // The subcommands were looked for first: a word there is none of them.
  if (argc > 1 && argv[1][0] != '-') {
    status = option_error("unknown command " + std::string(argv[1]) +
                          cli::did_you_mean(argv[1], cli::command_names()));
    return std::nullopt;
  }
  std::string error;
  const auto args = cli::parse_args(argc, argv, 1, program_description(), error);
  if (!args) {
    status = option_error(error);
    return std::nullopt;
  }
  ProgramOptions options;
  options.script = args->value_or("--script", "");
  const std::string screen = args->value_or("--screen", "480");
  if (screen != "480" && screen != "350" && screen != "200") {
    status = option_error("--screen must be 480, 350 or 200");
    return std::nullopt;
  }
  // Cannot throw, since only the three accepted texts get this far.
  options.screen_height = std::stoi(screen);
  options.graphics = args->value_or("--graphics", "");
  // An empty value passes and means detection, so "--graphics=" acts like leaving the option out.
  if (!options.graphics.empty() && options.graphics != "sixel" && options.graphics != "kitty" &&
      options.graphics != "blocks") {
    status = option_error("--graphics must be sixel, kitty or blocks");
    return std::nullopt;
  }
  const std::string pace = args->value_or("--pace", "20");
  char* end = nullptr;
  options.pace = std::strtod(pace.c_str(), &end);
  // strtod stops at the first character it cannot use, so "20s" leaves end at "s" and is refused.
  // Empty text needs its own test, as end then already points at the terminator; isfinite refuses
  // "nan" and "1e999".
  if (pace.empty() || *end != '\0' || !std::isfinite(options.pace) || options.pace < 0) {
    status = option_error("--pace must be a number of seconds, 0 for full speed");
    return std::nullopt;
  }
  // A scripted session may open with an error window of a given message, so
  // the message windows' layout can be looked at without a command.
  if (args->has("--show-error")) {
    // Tests the text, not the option's presence, so "--script=" counts as no script here.
    if (options.script.empty()) {
      status = option_error("--show-error needs --script");
      return std::nullopt;
    }
    options.show_error = args->value_or("--show-error", "");
  }
  status = 0;
  return options;
}

}  // namespace app
