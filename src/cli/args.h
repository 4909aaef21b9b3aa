// Argument parsing shared by the batch subcommands: "--name value",
// "--name=value", bare flags and positional arguments, with the errors every
// subcommand reports the same way.
#pragma once

#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace cli {

// What a command accepts on its command line.
struct ArgSpec {
  std::vector<std::string_view> value_options;  // take a value: "--input"
  std::vector<std::string_view> flags;          // stand alone: "--text-diversity"
  int min_positional = 0;
  int max_positional = 0;
};

struct ParsedArgs {
  std::map<std::string, std::string, std::less<>> values;  // by option name, "--" included
  std::vector<std::string> flags_set;
  std::vector<std::string> positional;

  bool has(std::string_view option) const;
  // The option's value, or fallback when it was not given.
  std::string value_or(std::string_view option, std::string_view fallback) const;
};

// Parses argv[first..argc) against what the command accepts. On a mistake
// returns nothing and sets error to a one-line description ("unknown option --x", "--input needs a
// value", ...).
std::optional<ParsedArgs> parse_args(int argc,
                                     char** argv,
                                     int first,
                                     const ArgSpec& accepted,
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

// Whether progress should be shown: standard error is a terminal.
bool progress_wanted();

}  // namespace cli
