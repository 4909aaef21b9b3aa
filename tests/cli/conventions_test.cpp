// The conventions of a command-line tool, on a terminal (a pseudo-terminal
// from script(1)): progress shows there unless --quiet, result lines stay on
// standard output, and NO_COLOR set to a text turns off the colours of batch
// output.
#include <gtest/gtest.h>

#include <string>

#include "support/run_shell.h"
#include "support/scratch_dir.h"

namespace {

using testing_support::run_shell;
using testing_support::ScratchDir;

// command run in dir on a pseudo-terminal; what the terminal showed.
std::string on_terminal(const std::string& dir, const std::string& command) {
  return run_shell("cd '" + dir + "' && script -qec \"" + command + "\" /dev/null").output;
}

class OnATerminal : public testing::Test {
 protected:
  static void SetUpTestSuite() {
    if (run_shell("command -v script >/dev/null").status != 0) {
      return;
    }
    run_shell("cd '" + run_.path() + "' && '" QUORIN_BINARY "' demo --events 3000 . >/dev/null");
  }
  void SetUp() override {
    if (run_shell("command -v script >/dev/null").status != 0) {
      GTEST_SKIP() << "script(1) is not installed";
    }
  }
  static ScratchDir run_;
};
ScratchDir OnATerminal::run_;

TEST_F(OnATerminal, QuietSilencesTheProgressAndKeepsTheResultLines) {
  const std::string shown = on_terminal(run_.path(), QUORIN_BINARY " run-info ovrana/rd");
  EXPECT_NE(shown.find("\rtime "), std::string::npos) << shown;
  const std::string quiet = on_terminal(run_.path(), QUORIN_BINARY " run-info --quiet ovrana/rd");
  EXPECT_EQ(quiet.find("time "), std::string::npos) << quiet;
  EXPECT_NE(quiet.find("wrote ovrana/rd/run_info\r\n"), std::string::npos) << quiet;
  // The result lines are standard output's: nothing else is there off a terminal.
  auto piped = run_shell("cd '" + run_.path() + "' && '" QUORIN_BINARY
                         "' run-info ovrana/rd 2>/dev/null");
  EXPECT_EQ(piped.output,
            "3000 events\nwrote ovrana/rd/run_info\nwrote ovrana/rd/run_info.g\n");
}

TEST_F(OnATerminal, NoColorSetToATextTurnsOffColour) {
  const std::string probe =
      QUORIN_BINARY " probe --format pair ovrana/gb 0080.gen aaa ovrana/gb 0080.gen aaa";
  struct Case {
    const char* env;
    bool coloured;
  };
  const Case cases[] = {{"", true}, {"NO_COLOR=1 ", false}, {"NO_COLOR= ", true}};
  for (const Case& c : cases) {
    const std::string shown = on_terminal(run_.path(), std::string(c.env) + probe);
    EXPECT_EQ(shown.find('\x1b') != std::string::npos, c.coloured) << c.env << "\n" << shown;
  }
}

}  // namespace
