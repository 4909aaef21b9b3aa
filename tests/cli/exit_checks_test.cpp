// What the program says and how it ends when its input cannot be taken as
// given: standard output that cannot be written, paths that only look like
// DOS drives, and numbers that are not finite or out of range. The real
// binary runs under sh, so the redirections are the user's own.
#include <gtest/gtest.h>

#include <string>

#include "support/run_shell.h"
#include "support/scratch_dir.h"

namespace {

using testing_support::ScratchDir;

using testing_support::Ran;

// Runs "quorin ARGS" in dir with stderr captured; args may redirect stdout.
Ran quorin(const std::string& dir, const std::string& args) {
  std::string command = "cd '" + dir + "' && '" QUORIN_BINARY "' " + args + " 2>&1 >/dev/null";
  if (args.find('>') != std::string::npos) {
    command = "cd '" + dir + "' && { '" QUORIN_BINARY "' " + args + "; } 2>&1";
  }
  return testing_support::run_shell(command);
}

TEST(ExitChecks, LostStandardOutputIsAFailure) {
  ScratchDir dir;
  ASSERT_EQ(quorin(dir.path(), "demo . --events 3000").status, 0);
  dir.write("snap.keys", "<snap>\n<A-q>\n");
  const struct {
    const char* args;
    const char* message;
  } cases[] = {
      {"--help >/dev/full", "quorin --help: cannot write standard output\n"},
      {"template ovrana/gb 0080.gen aaa >/dev/full",
       "quorin template: cannot write standard output\n"},
      {"template ovrana/gb 0080.gen aaa >&-", "quorin template: cannot write standard output\n"},
      {"counts ovrana/rd >/dev/full", "quorin counts: cannot write standard output\n"},
      {"--script snap.keys >/dev/full", "quorin: cannot write standard output\n"},
  };
  for (const auto& c : cases) {
    Ran ran = quorin(dir.path(), c.args);
    EXPECT_EQ(ran.status, 1) << c.args << ": " << ran.output;
    EXPECT_EQ(ran.output, c.message) << c.args;
  }
  EXPECT_EQ(quorin(dir.path(), "--help >/dev/null").status, 0);
}

TEST(ExitChecks, OnlyALetterColonAndSeparatorIsADrive) {
  ScratchDir dir;
  dir.write("break.1", "0 b 80 aaa\n");
  ASSERT_EQ(quorin(dir.path(), "run-info .").status, 0);
  std::filesystem::create_directory(dir.path("run"));
  dir.write("run/break.1", "0 b 45 aaa\n");
  // "x:run" is not ./run: nothing of ./run is read or written.
  Ran ran = quorin(dir.path(), "run-info x:run");
  EXPECT_EQ(ran.status, 1);
  EXPECT_EQ(ran.output, "quorin run-info: directory not found: x:run\n");
  EXPECT_FALSE(dir.exists("run/run_info"));
  // With a separator it is the drive the program started on.
  EXPECT_EQ(quorin(dir.path(), "run-info 'c:\\run'").status, 0);
  EXPECT_TRUE(dir.exists("run/run_info"));
}

// A missing directory is named, and a path is named with '/' between its
// names however it was typed, an input's as an output's; the forms keep
// their own words.
TEST(ExitChecks, MessagesNamePathsWithSlashesAndTheMissingDirectory) {
  ScratchDir dir;
  ASSERT_EQ(quorin(dir.path(), "demo . --events 3000").status, 0);
  ASSERT_EQ(quorin(dir.path(), "run-info ovrana/rd").status, 0);
  const struct {
    const char* args;
    const char* message;
  } cases[] = {
      {"run-info 'ovrana\\x'", "quorin run-info: directory not found: ovrana/x"},
      {"fragment --start 0 --stop 1 ovrana/x", "quorin fragment: directory not found: ovrana/x"},
      {"summary ovrana/x", "quorin summary: directory not found: ovrana/x"},
      {"counts ovrana/x", "quorin counts: directory not found: ovrana/x"},
      {"bars --gif b.gif ovrana/x", "quorin bars: directory not found: ovrana/x"},
      {"trace --gif t.gif ovrana/x", "quorin trace: directory not found: ovrana/x"},
      {"diversity --gif d.gif 'ovrana\\x'", "quorin diversity: directory not found: ovrana/x"},
      {"diversity --data divdat.9 --gif d.gif 'ovrana\\rd'",
       "quorin diversity: file or path not found: ovrana/rd/divdat.9"},
      {"plot diversity --range none --output d.png ovrana/rd",
       "quorin plot diversity: file or path not found: ovrana/rd/none"},
      {"plot abundance --output a.png ovrana/x",
       "quorin plot abundance: directory not found: ovrana/x"},
      {"template ovrana/x 0080.gen aaa", "quorin template: directory not found: ovrana/x"},
      {"template ovrana 0080.gen aaa", "quorin template: opcode.map not found: ovrana/opcode.map"},
      {"probe ovrana/x 0080.gen aaa ovrana/gb 0045.gen aaa",
       "quorin probe: genomepath not found: ovrana/x"},
      {"probe ovrana/gb 0080.gen aaa 'ovrana\\x' 0045.gen aaa",
       "quorin probe: probepath not found: ovrana/x"},
      {"counts --output 'none\\c.tsv' ovrana/rd", "quorin counts: cannot write none/c.tsv"},
      {"bars --gif b.gif --data 'none\\d.tsv' ovrana/rd", "quorin bars: cannot write none/d.tsv"},
      {"bars --gif b.gif --animate 'none\\a.gif' ovrana/rd",
       "quorin bars: cannot write none/a.gif"},
      {"gfx-test --gif 'none\\g.gif'",
       "quorin gfx-test: cannot write none/g.gif: Failed to open given file"},
      {"plot abundance --output 'none\\a.svg' ovrana/rd",
       "quorin plot abundance: cannot write none/a.svg"},
      {"counts --output 'ovrana\\rd\\break.1' ovrana/rd",
       "quorin counts: --output ovrana/rd/break.1 is a file of the run"},
  };
  for (const auto& c : cases) {
    Ran ran = quorin(dir.path(), c.args);
    EXPECT_EQ(ran.status, 1) << c.args << ": " << ran.output;
    EXPECT_EQ(ran.output, std::string(c.message) + "\n") << c.args;
  }
}

TEST(ExitChecks, RefusedCommandLines) {
  ScratchDir dir;
  const struct {
    const char* args;
    const char* first_line;
  } cases[] = {
      {"demo ''", "quorin demo: DIR must not be empty"},
      {"demo . --events 1000000001",
       "quorin demo: --events needs a whole number from 1 to 1000000000"},
      {"trace --shrink nan --gif t.gif .",
       "quorin trace: --shrink takes a number from -9999 to 9999"},
      {"trace --shrink inf --gif t.gif .",
       "quorin trace: --shrink takes a number from -9999 to 9999"},
      {"trace --shrink 1e38 --gif t.gif .",
       "quorin trace: --shrink takes a number from -9999 to 9999"},
      {"diversity --shrink -1e38 --gif t.gif .",
       "quorin diversity: --shrink takes a number from -9999 to 9999"},
      {"bars --bars nan --gif t.gif .", "quorin bars: --bars and --frame-events take a number"},
      {"bars --bars -inf --gif t.gif .", "quorin bars: --bars and --frame-events take a number"},
      {"bars --animate s.gif --gif s.gif .",
       "quorin bars: --animate and --gif must name different files"},
      {"trace --animate ./s.gif --gif s.gif .",
       "quorin trace: --animate and --gif must name different files"},
  };
  for (const auto& c : cases) {
    Ran ran = quorin(dir.path(), c.args);
    EXPECT_EQ(ran.status, 2) << c.args << ": " << ran.output;
    EXPECT_EQ(ran.output.substr(0, ran.output.find('\n')), c.first_line) << c.args;
  }
  EXPECT_EQ(dir.entries(), 0) << "a refused command wrote something";
}

TEST(ExitChecks, AFragmentIsNotWrittenOverItsOwnSeries) {
  ScratchDir dir;
  dir.write("break.1", "0 b 80 aaa\n");
  dir.write("break.2", "1 b 80 aaa\n");
  for (const char* output : {"break.1", "./break.1", "break.2", "break.3"}) {
    Ran ran =
        quorin(dir.path(), std::string("fragment --start 0 --stop 9 --output ") + output + " .");
    EXPECT_EQ(ran.status, 1) << output;
    EXPECT_EQ(ran.output, "quorin fragment: output file is a file of the input series\n") << output;
  }
  EXPECT_EQ(dir.read("break.1"), "0 b 80 aaa\n");
  EXPECT_EQ(dir.read("break.2"), "1 b 80 aaa\n");
  EXPECT_EQ(quorin(dir.path(), "fragment --start 0 --stop 9 --output break.1a .").status, 0);
}

// A script's bytes in an error message are shown escaped, so an escape
// sequence in a bad token cannot clear or take over the user's screen.
TEST(ExitChecks, AScriptErrorShowsControlBytesEscaped) {
  ScratchDir dir;
  dir.write("bad.keys", "<\x1b[2J\x07>\n");
  Ran ran = quorin(dir.path(), "--script bad.keys");
  EXPECT_EQ(ran.status, 2);
  EXPECT_EQ(ran.output.find('\x1b'), std::string::npos) << ran.output;
  EXPECT_NE(ran.output.find("\\x1b[2J\\x07"), std::string::npos) << ran.output;
}

}  // namespace
