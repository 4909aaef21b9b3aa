// Argument parsing shared by the batch subcommands: "--name value",
// "--name=value", bare flags and positional arguments, with the errors every
// subcommand reports the same way.
#pragma once

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace summary {
class Progress;
}

namespace cli {

// One option of a command: what the parser accepts and what --help, the man
// page and the completions say of it.
struct OptionDescription {
  std::string_view name;                       // "--input"
  std::string_view value;                      // what it takes ("NAME"); empty for a flag
  std::string_view help;                       // what it does, one sentence
  std::string_view default_value = {};         // shown as "(default: ...)"; empty for none
  std::vector<std::string_view> choices = {};  // the fixed set of values, if it has one
};

// A positional argument, in order; the optional ones come last. A name
// ending in "..." (only the last may) takes every argument left.
struct OperandDescription {
  std::string_view name;  // "DIR", "FILE..."
  std::string_view help;
  bool optional = false;  // may be left out (an option then says what it stands for)
};

// The one description of a command's command line. The parser accepts
// exactly its options; --help, the man page and the completions are made
// from it, so none of them can leave out an option the parser takes.
struct CommandDescription {
  std::string_view name = {};     // "bars", "plot diversity"; empty for quorin itself
  std::string_view usage = {};    // the synopsis, the usage line of its errors
  std::string_view summary = {};  // one line, for "quorin --help"
  std::vector<OptionDescription> options = {};
  std::vector<OperandDescription> operands = {};  // required ones first
  std::string_view example = {};                  // one command line
  // Words its options take that need defining ("Time", "GenoDiv"), under
  // a heading ("variables (of --x and --y)"), in --help and the man page.
  std::string_view terms_heading = {};
  std::vector<OperandDescription> terms = {};
  std::vector<const CommandDescription*> kinds = {};  // "plot KIND": each kind a command of its own
};

struct ParsedArgs {
  std::map<std::string, std::string, std::less<>> values;  // by option name, "--" included
  std::vector<std::string> flags_set;
  std::vector<std::string> positional;
  // Every value of each option in the order given, for the options that may
  // be repeated (--tag); values holds the last.
  std::map<std::string, std::vector<std::string>, std::less<>> every;
  std::vector<std::string> command_line;  // the whole of argv, the command's name first

  const CommandDescription* description = nullptr;  // parsed against: its options' defaults

  bool has(std::string_view option) const;
  // The option's value, or its default as the description states it ("" for
  // an option without one): the one place a default is spelled, so help,
  // the man page, the completions and the command cannot disagree.
  std::string value(std::string_view option) const;
  // The option's value, or fallback when it was not given: for options whose
  // absence means something no default states (a title made of DIR).
  std::string value_or(std::string_view option, std::string_view fallback) const;
  // Every value given of the option, in order; none when it was not given.
  std::vector<std::string> values_of(std::string_view option) const;
};

// Parses argv[first..argc) against the command's description: its options,
// --quiet, and as many positional arguments as it has operands. On a mistake
// returns nothing and sets error to a one-line description ("unknown option
// --x", "--input needs a value", ...).
std::optional<ParsedArgs> parse_args(int argc,
                                     char** argv,
                                     int first,
                                     const CommandDescription& description,
                                     std::string& error);

// A whole decimal number that fits a long; nothing otherwise.
std::optional<long> parse_long(std::string_view text);
// A finite decimal floating-point number; nothing otherwise (nan, inf, a
// number past the range of a double).
std::optional<double> parse_double(std::string_view text);

// The exit status of a command line that cannot be run.
inline constexpr int kUsageStatus = 2;

// Prints "quorin COMMAND: message" and the usage line on stderr; returns
// kUsageStatus.
int usage_error(std::string_view command, std::string_view message, std::string_view usage);

// Prints "quorin COMMAND: message" on stderr; returns 1, the exit status of
// input that the command's checks refused.
int input_error(std::string_view command, std::string_view message);

// From now on the notices of a series that ended leaving files unread go to
// stderr as "quorin COMMAND: warning: notice", each once however many
// replays meet it (plot abundance replays twice); --quiet keeps them.
void say_series_notices(std::string_view command);

// Whether progress should be shown: standard error is a terminal and the
// command line did not say --quiet.
bool progress_wanted();
// The progress of a batch command's replay: a line on standard error (with
// the memory the kernel says is free, show_memory) when progress is
// wanted, else nothing.
std::unique_ptr<summary::Progress> command_progress(bool show_memory);

// Whether argv[first..argc) asks for help: --help or -h where an option may
// stand (not as an option's value, not after "--").
bool help_asked(int argc, char** argv, int first, const CommandDescription& description);

}  // namespace cli
