// Hand-rolled because the subcommands' needs are small and their messages
// must be exact; getopt_long would reorder argv and print its own texts.
#include "cli/args.h"

#include <unistd.h>

#include <algorithm>
#include <charconv>
#include <climits>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <set>

#include "cli/nearest_name.h"
#include "cli/run_directory.h"
#include "rundata/series_notice.h"

#include "summary/progress.h"

namespace cli {
namespace {

// Sorts a command line into option values, flags and positional arguments, guided by a
// CommandDescription. AcceptedArgs::of turns the description into lookup lists for both parse_args
// and help_asked, so the two agree on which options consume the following word. parse_args also
// records --quiet in a variable of this namespace that progress_wanted() reads, so a command has
// to parse before it asks about progress. The number parsers return an empty optional on bad text
// and leave the message to the caller.
bool listed(const std::vector<std::string_view>& names, std::string_view name) {
  return std::find(names.begin(), names.end(), name) != names.end();
}

constexpr std::string_view kQuiet = "--quiet";
// Lasts for the whole process: parse_args sets it and nothing here clears it again.
bool quiet = false;  // a command line said --quiet: no progress

// What a description accepts, as the parser looks it up.
// Other spellings of described options, accepted where the option is
// described; help and the man page give only the described one. Bars
// spelled its axis --x-axis, Trace --axis; both are --axis now.
constexpr std::pair<std::string_view, std::string_view> kOtherSpellings[] = {
    {"--x-axis", "--axis"},
};

bool is_yes_no(std::string_view word) {
  return word == "yes" || word == "no";
}

struct AcceptedArgs {
  std::vector<std::string_view> value_options;  // take a value: "--input"
  std::vector<std::string_view> flags;          // stand alone: "--text-diversity"
  std::vector<std::string_view> yes_no;         // options of yes or no: alone, yes
  int min_positional = 0;
  int max_positional = 0;

  static AcceptedArgs of(const CommandDescription& description);

  // The described name of an option typed as name: itself, or the one
  // described of its other spellings.
  std::string_view described(std::string_view name) const {
    for (const auto& [other, described] : kOtherSpellings) {
      if (name == other && (listed(value_options, described) || listed(flags, described))) {
        return described;
      }
    }
    return name;
  }
  // How many of the words after an option typed as name are its value: a
  // flag and an option of yes or no take a following yes or no and nothing
  // else, so that either may stand alone anywhere, before an operand too
  // (--genotypes DIR); another option the next word, whatever it is.
  int value_words(std::string_view name, const char* next) const {
    if (next == nullptr) {
      return 0;
    }
    if (listed(flags, name) || listed(yes_no, name)) {
      return is_yes_no(next) ? 1 : 0;
    }
    return listed(value_options, name) ? 1 : 0;
  }
};

AcceptedArgs AcceptedArgs::of(const CommandDescription& description) {
  AcceptedArgs accepted;
  for (const OptionDescription& option : description.options) {
    (option.value.empty() ? accepted.flags : accepted.value_options).push_back(option.name);
    if (option.choices == std::vector<std::string_view>{"yes", "no"}) {
      accepted.yes_no.push_back(option.name);
    }
  }
  if (!description.name.empty()) {
    accepted.flags.push_back(kQuiet);
  }
  accepted.max_positional = static_cast<int>(description.operands.size());
  accepted.min_positional =
      static_cast<int>(std::count_if(description.operands.begin(), description.operands.end(),
                                     [](const OperandDescription& o) { return !o.optional; }));
  if (!description.operands.empty() && description.operands.back().name.ends_with("...")) {
    accepted.max_positional = INT_MAX;
  }
  return accepted;
}

}  // namespace

// Searches both stores, so the caller need not know whether the option takes a value. An option
// given with an empty value, such as "--gif=", counts as given.
bool ParsedArgs::has(std::string_view option) const {
  return values.find(option) != values.end() ||
         std::find(flags_set.begin(), flags_set.end(), option) != flags_set.end();
}

std::string ParsedArgs::value(std::string_view option) const {
  std::string_view fallback;
  if (description != nullptr) {
    for (const OptionDescription& o : description->options) {
      if (o.name == option) {
        fallback = o.default_value;
      }
    }
  }
  return value_or(option, fallback);
}

std::string ParsedArgs::value_or(std::string_view option, std::string_view fallback) const {
  auto it = values.find(option);
  return it != values.end() ? it->second : std::string(fallback);
}

std::vector<std::string> ParsedArgs::values_of(std::string_view option) const {
  auto it = every.find(option);
  return it != every.end() ? it->second : std::vector<std::string>{};
}

std::optional<ParsedArgs> parse_args(int argc,
                                     char** argv,
                                     int first,
                                     const CommandDescription& description,
                                     std::string& error) {
  const AcceptedArgs accepted = AcceptedArgs::of(description);
  ParsedArgs parsed;
  parsed.command_line.assign(argv, argv + argc);
  parsed.description = &description;
  bool options_done = false;
  for (int i = first; i < argc; ++i) {
    std::string_view arg = argv[i];
    if (options_done || arg.size() < 2 || arg.substr(0, 2) != "--") {
      parsed.positional.emplace_back(arg);
      continue;
    }
    if (arg == "--") {
      options_done = true;
      continue;
    }
    std::string_view name = arg;
    std::optional<std::string_view> inline_value;
    if (auto eq = arg.find('='); eq != std::string_view::npos) {
      name = arg.substr(0, eq);
      inline_value = arg.substr(eq + 1);
    }
    name = accepted.described(name);
    if (!inline_value && accepted.value_words(name, i + 1 < argc ? argv[i + 1] : nullptr) > 0) {
      inline_value = argv[++i];
    }
    if (listed(accepted.flags, name)) {
      // A switch: alone or yes sets it, no unsets what came before.
      if (inline_value && !is_yes_no(*inline_value)) {
        error = std::string(name) + " takes no value but yes or no";
        return std::nullopt;
      }
      std::erase(parsed.flags_set, name);
      if (!inline_value || *inline_value == "yes") {
        parsed.flags_set.emplace_back(name);
      }
    } else if (listed(accepted.yes_no, name) && !inline_value) {
      parsed.values[std::string(name)] = "yes";
    } else if (listed(accepted.value_options, name)) {
      if (!inline_value) {
        error = std::string(name) + " needs a value";
        return std::nullopt;
      }
      std::string value(*inline_value);
      parsed.every[std::string(name)].push_back(value);
      parsed.values[std::string(name)] = std::move(value);
    } else {
      std::vector<std::string_view> known = accepted.value_options;
      known.insert(known.end(), accepted.flags.begin(), accepted.flags.end());
      error = "unknown option " + std::string(name) + did_you_mean(name, known);
      return std::nullopt;
    }
  }
  if (std::find(parsed.flags_set.begin(), parsed.flags_set.end(), kQuiet) !=
      parsed.flags_set.end()) {
    quiet = true;
  }
  int n = static_cast<int>(parsed.positional.size());
  if (n < accepted.min_positional) {
    error = "missing arguments";
    return std::nullopt;
  }
  if (n > accepted.max_positional) {
    error = "too many arguments";
    return std::nullopt;
  }
  for (std::size_t i = 0; i < parsed.positional.size(); ++i) {
    // The words past the operands are more of the last one ("FILE...").
    const std::size_t operand = std::min(i, description.operands.size() - 1);
    parsed.positional[i] =
        resolve_directory(parsed.positional[i], directory_kind(description.operands[operand].name));
  }
  for (const OptionDescription& option : description.options) {
    if (auto it = parsed.values.find(option.name); it != parsed.values.end()) {
      it->second = resolve_directory(it->second, directory_kind(option.value));
    }
  }
  return parsed;
}

std::optional<long> parse_long(std::string_view text) {
  long value = 0;
  const char* end = text.data() + text.size();
  // from_chars skips no spaces and takes no plus sign. "12x" stops before end, and a number too
  // large for a long sets ec, so both are refused.
  auto [ptr, ec] = std::from_chars(text.data(), end, value);
  if (text.empty() || ec != std::errc() || ptr != end) {
    return std::nullopt;
  }
  return value;
}

std::optional<double> parse_double(std::string_view text) {
  // strtod needs a terminated string, which a string_view does not promise, hence the copy. An
  // overflow comes back as infinity and fails the isfinite test.
  std::string copy(text);
  char* end = nullptr;
  double value = std::strtod(copy.c_str(), &end);
  if (copy.empty() || end != copy.c_str() + copy.size() || !std::isfinite(value)) {
    return std::nullopt;
  }
  return value;
}

int usage_error(std::string_view command, std::string_view message, std::string_view usage) {
  // The lengths are passed explicitly because string_view data need not end in a null byte.
  std::fprintf(stderr, "quorin %.*s: %.*s\nusage: %.*s\n", static_cast<int>(command.size()),
               command.data(), static_cast<int>(message.size()), message.data(),
               static_cast<int>(usage.size()), usage.data());
  return kUsageStatus;
}

int input_error(std::string_view command, std::string_view message) {
  std::fprintf(stderr, "quorin %.*s: %.*s\n", static_cast<int>(command.size()), command.data(),
               static_cast<int>(message.size()), message.data());
  return 1;
}

namespace {

// The batch command whose series notices go to stderr.
struct BatchNotices {
  std::string command;         // as the messages name it
  std::set<std::string> said;  // the notices written so far
};
BatchNotices batch_notices;

void show_batch_notice(const std::string& text) {
  if (batch_notices.said.insert(text).second) {
    std::fprintf(stderr, "quorin %s: warning: %s\n", batch_notices.command.c_str(), text.c_str());
  }
}

}  // namespace

void say_series_notices(std::string_view command) {
  batch_notices = {std::string(command), {}};
  rundata::series_notices.show = show_batch_notice;
}

bool progress_wanted() {
  return !quiet && isatty(STDERR_FILENO) != 0;
}

std::unique_ptr<summary::Progress> command_progress(bool show_memory) {
  if (progress_wanted()) {
    return std::make_unique<summary::LineProgress>(show_memory);
  }
  return std::make_unique<summary::NoProgress>();
}

bool help_asked(int argc, char** argv, int first, const CommandDescription& description) {
  const AcceptedArgs accepted = AcceptedArgs::of(description);
  for (int i = first; i < argc; ++i) {
    std::string_view arg = argv[i];
    if (arg == "--help" || arg == "-h") {
      return true;
    }
    if (arg == "--") {
      return false;
    }
    i += accepted.value_words(accepted.described(arg), i + 1 < argc ? argv[i + 1] : nullptr);
  }
  return false;
}

}  // namespace cli
