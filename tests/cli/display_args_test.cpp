// The command lines that the four display subcommands refuse alike, before
// any screen is opened: each gives its own name, the shared message, its
// usage line and status 2.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "cli/subcommands.h"

namespace cli {
namespace {

// Builds an argv for each case, runs the command through the subcommand table and checks the
// status and the first two lines of standard error.
TEST(DisplayArgs, EveryDisplayCommandRefusesTheSameCommandLines) {
  struct Case {
    const char* command;
    std::vector<std::string> args;
    const char* first_line;
  };
  // A directory is an extra argument only for gfx-test; trace without one is missing an argument.
  // The screen value has to match in spelling, not just in number: "0480" is refused although it
  // equals 480.
  const Case cases[] = {
      {"bars", {"dir"}, "quorin bars: --gif FILE is required"},
      {"trace", {"dir"}, "quorin trace: --gif FILE is required"},
      {"diversity", {"dir"}, "quorin diversity: --gif FILE is required"},
      {"gfx-test", {}, "quorin gfx-test: --gif FILE is required"},
      {"bars",
       {"--gif", "x.gif", "--screen", "400", "dir"},
       "quorin bars: --screen must be 480, 350 or 200"},
      {"trace",
       {"--gif", "x.gif", "--screen", "", "dir"},
       "quorin trace: --screen must be 480, 350 or 200"},
      {"diversity",
       {"--gif", "x.gif", "--screen", "480x", "dir"},
       "quorin diversity: --screen must be 480, 350 or 200"},
      {"gfx-test",
       {"--gif", "x.gif", "--screen", "640"},
       "quorin gfx-test: --screen must be 480, 350 or 200"},
      {"gfx-test",
       {"--gif", "x.gif", "--screen", "0480"},
       "quorin gfx-test: --screen must be 480, 350 or 200"},
      {"bars", {"--gif"}, "quorin bars: --gif needs a value"},
      {"diversity",
       {"--animate", "a.gif", "--gif", "x.gif", "dir"},
       "quorin diversity: unknown option --animate"},
      {"trace", {"--gif", "x.gif"}, "quorin trace: missing arguments"},
      {"gfx-test", {"--gif", "x.gif", "dir"}, "quorin gfx-test: too many arguments"},
  };
  for (const Case& c : cases) {
    std::vector<std::string> args{c.command};
    // The list must be complete before pointers into it are taken, since growing the vector could
    // move its strings.
    args.insert(args.end(), c.args.begin(), c.args.end());
    std::vector<char*> argv;
    for (std::string& a : args) {
      argv.push_back(a.data());
    }
    argv.push_back(nullptr);
    ::testing::internal::CaptureStderr();
    // The lookup result is used directly, so every command in the table above must be a registered
    // name.
    const int status = find_subcommand(c.command)->run(static_cast<int>(args.size()), argv.data());
    const std::string err = ::testing::internal::GetCapturedStderr();
    EXPECT_EQ(status, 2) << c.first_line;
    EXPECT_EQ(err.substr(0, err.find('\n')), c.first_line);
    // The match starts at the newline before "usage", so equality means the usage line follows the
    // message directly. For "quorin bars: --gif needs a value", 32 characters long, both searches
    // give 32.
    EXPECT_EQ(err.find("\nusage: quorin " + std::string(c.command) + " "), err.find('\n'))
        << c.first_line;
  }
}

}  // namespace
}  // namespace cli
