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

#include "rundata/series_notice.h"

#include "summary/progress.h"

namespace cli {
namespace {

bool listed(const std::vector<std::string_view>& names, std::string_view name) {
  return std::find(names.begin(), names.end(), name) != names.end();
}

constexpr std::string_view kQuiet = "--quiet";
bool quiet = false;  // a command line said --quiet: no progress

// What a description accepts, as the parser looks it up.
struct AcceptedArgs {
  std::vector<std::string_view> value_options;  // take a value: "--input"
  std::vector<std::string_view> flags;          // stand alone: "--text-diversity"
  int min_positional = 0;
  int max_positional = 0;

  static AcceptedArgs of(const CommandDescription& description);
};

AcceptedArgs AcceptedArgs::of(const CommandDescription& description) {
  AcceptedArgs accepted;
  for (const OptionDescription& option : description.options) {
    (option.value.empty() ? accepted.flags : accepted.value_options).push_back(option.name);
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
    if (listed(accepted.flags, name) && !inline_value) {
      parsed.flags_set.emplace_back(name);
    } else if (listed(accepted.value_options, name)) {
      if (!inline_value && i + 1 >= argc) {
        error = std::string(name) + " needs a value";
        return std::nullopt;
      }
      std::string value = inline_value ? std::string(*inline_value) : argv[++i];
      parsed.every[std::string(name)].push_back(value);
      parsed.values[std::string(name)] = std::move(value);
    } else {
      error = "unknown option " + std::string(name);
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
  return parsed;
}

std::optional<long> parse_long(std::string_view text) {
  long value = 0;
  const char* end = text.data() + text.size();
  auto [ptr, ec] = std::from_chars(text.data(), end, value);
  if (text.empty() || ec != std::errc() || ptr != end) {
    return std::nullopt;
  }
  return value;
}

std::optional<double> parse_double(std::string_view text) {
  std::string copy(text);
  char* end = nullptr;
  double value = std::strtod(copy.c_str(), &end);
  if (copy.empty() || end != copy.c_str() + copy.size() || !std::isfinite(value)) {
    return std::nullopt;
  }
  return value;
}

int usage_error(std::string_view command, std::string_view message, std::string_view usage) {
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
    if (listed(accepted.value_options, arg)) {
      ++i;  // its value, whatever it reads
    }
  }
  return false;
}

}  // namespace cli
