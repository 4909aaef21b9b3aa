// Each command's help comes from the description its parser takes: the
// real program's --help of every command and plot kind must list every
// option the parser accepts, and the usage line must name the same options.
// --version names the build and the libraries linked.
#include <gtest/gtest.h>

#include <regex>
#include <set>
#include <string>
#include <vector>

#include "cli/args.h"
#include "cli/help_text.h"
#include "cli/subcommands.h"
#include "support/run_shell.h"

namespace {

using testing_support::run_shell;

std::set<std::string> options_named_in(const std::string& text) {
  static const std::regex option("--[a-z][a-z-]*");
  std::set<std::string> names;
  for (auto it = std::sregex_iterator(text.begin(), text.end(), option);
       it != std::sregex_iterator(); ++it) {
    names.insert(it->str());
  }
  return names;
}

TEST(CommandHelp, EveryCommandListsEveryOptionItAccepts) {
  for (const cli::CommandDescription* description : cli::command_lines()) {
    const std::string name(description->name);
    SCOPED_TRACE(name);
    auto help = run_shell("'" QUORIN_BINARY "' " + name + " --help 2>/dev/null");
    EXPECT_EQ(help.status, 0);
    EXPECT_EQ(help.output.rfind("usage: quorin " + name, 0), 0u) << help.output;
    for (const cli::OptionDescription& option : description->options) {
      EXPECT_NE(help.output.find("  " + std::string(option.name) + " "), std::string::npos)
          << option.name << " missing from\n"
          << help.output;
      // The parser takes the option: a flag alone, anything else with a value.
      std::vector<std::string> words = {name, std::string(option.name), "v"};
      if (option.value.empty()) {
        words.pop_back();
      }
      std::vector<char*> argv;
      for (std::string& w : words) {
        argv.push_back(w.data());
      }
      std::string error;
      cli::parse_args(static_cast<int>(argv.size()), argv.data(), 1, *description, error);
      EXPECT_EQ(error.find("unknown option"), std::string::npos) << error;
    }
    EXPECT_NE(help.output.find("--quiet"), std::string::npos);
    // -h and "quorin help CMD" give the same text.
    EXPECT_EQ(run_shell("'" QUORIN_BINARY "' " + name + " -h").output, help.output);
    EXPECT_EQ(run_shell("'" QUORIN_BINARY "' help " + name).output, help.output);
  }
}

TEST(CommandHelp, UsageLineNamesTheOptionsOfTheDescription) {
  for (const cli::CommandDescription* description : cli::command_lines()) {
    if (!description->kinds.empty()) {
      continue;  // its usage lists the options its kinds share
    }
    SCOPED_TRACE(std::string(description->name));
    std::set<std::string> described;
    for (const cli::OptionDescription& option : description->options) {
      described.insert(std::string(option.name));
    }
    EXPECT_EQ(options_named_in(std::string(description->usage)), described);
  }
}

TEST(CommandHelp, HelpIsAskedOnlyWhereAnOptionMayStand) {
  struct Case {
    std::vector<std::string> args;  // after the command's name
    bool asked;
  };
  const Case cases[] = {
      {{"--help"}, true},
      {{"-h"}, true},
      {{"ovrana/rd", "--input", "x", "--help"}, true},
      {{"--input", "--help", "ovrana/rd"}, false},  // the value of --input
      {{"--input=--help", "ovrana/rd"}, false},
      {{"--", "--help"}, false},  // a positional argument
      {{"--helpful"}, false},
  };
  for (const Case& c : cases) {
    std::vector<std::string> words = {"run-info"};
    words.insert(words.end(), c.args.begin(), c.args.end());
    std::vector<char*> argv;
    for (std::string& w : words) {
      argv.push_back(w.data());
    }
    EXPECT_EQ(
        cli::help_asked(static_cast<int>(argv.size()), argv.data(), 1, cli::run_info_description()),
        c.asked)
        << testing::PrintToString(c.args);
  }
}

// A word that names no command or kind is refused with status 2, naming the
// nearest name where it is a slip of one or two letters.
TEST(CommandHelp, UnknownCommandOrKindIsAUsageError) {
  const struct {
    const char* args;
    const char* first_line;
  } cases[] = {
      {"bogus", "quorin: unknown command bogus"},
      {"runinfo", "quorin: unknown command runinfo; did you mean run-info?"},
      {"tempalte --min 3", "quorin: unknown command tempalte; did you mean template?"},
      {"count run", "quorin: unknown command count; did you mean counts?"},
      {"hlep", "quorin: unknown command hlep; did you mean help?"},
      {"ab", "quorin: unknown command ab"},
      {"help no-such", "quorin help: unknown command no-such"},
      {"help sumary", "quorin help: unknown command sumary; did you mean summary?"},
      {"help plot bogus", "quorin help plot: unknown kind bogus"},
      {"help plot abundnce", "quorin help plot: unknown kind abundnce; did you mean abundance?"},
      {"help run-info extra", "quorin help: too many arguments"},
      {"help plot bars extra", "quorin help: too many arguments"},
      {"plot trcae --output x.png .", "quorin plot: unknown kind trcae; did you mean trace?"},
  };
  for (const auto& c : cases) {
    auto ran = run_shell(std::string("'" QUORIN_BINARY "' ") + c.args + " 2>&1 >/dev/null");
    EXPECT_EQ(ran.status, 2) << c.args;
    EXPECT_EQ(ran.output.substr(0, ran.output.find('\n')), c.first_line) << c.args;
  }
  EXPECT_EQ(run_shell("'" QUORIN_BINARY "' help plot bars >/dev/null").status, 0);
  // A kind that is not one falls back to the command's own help.
  auto plot = run_shell("'" QUORIN_BINARY "' plot no-such --help");
  EXPECT_EQ(plot.status, 0);
  EXPECT_EQ(plot.output.rfind("usage: quorin plot ", 0), 0u);
}

TEST(Version, NamesTheBuildAndEveryLibraryLinked) {
  for (const char* ask : {"--version", "version"}) {
    auto ran = run_shell(std::string("'" QUORIN_BINARY "' ") + ask);
    EXPECT_EQ(ran.status, 0);
    std::smatch m;
    EXPECT_TRUE(std::regex_match(
        ran.output, m,
        std::regex(
            "quorin [0-9]+\\.[0-9]+\\.[0-9]+(-[0-9]+)?(-g[0-9a-f]+)?(-dirty)?\n"
            "libraries: giflib [0-9.]+, ncurses [0-9.]+, zlib [0-9.]+, libdeflate [0-9.]+, cairo [0-9.]+, "
            "pango [0-9.]+, nlohmann-json [0-9.]+\n")))
        << ran.output;
  }
}

}  // namespace
