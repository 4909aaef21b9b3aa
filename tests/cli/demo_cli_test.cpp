// "quorin demo" as the command line runs it: its usage errors, and that an
// existing run is refused or, with --force, replaced without leftovers.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <regex>
#include <string>
#include <vector>

#include "cli/subcommands.h"
#include "support/scratch_dir.h"
#include "support/test_support.h"

namespace cli {
namespace {

using testing_support::read_file;
using testing_support::ScratchDir;

// Takes the strings by value, so the pointers in argv refer to writable copies that last until the
// command returns. As for a real main, the count leaves out the closing null pointer: {"demo",
// "d"} gives argc 2 and a null argv[2].
int run_command(int (*command)(int, char**), std::vector<std::string> args) {
  std::vector<char*> argv;
  for (std::string& a : args)
    argv.push_back(a.data());
  argv.push_back(nullptr);
  return command(static_cast<int>(args.size()), argv.data());
}

int run_demo(std::vector<std::string> args) {
  // The command name fills argv[0], so callers pass only what follows it; an empty list still
  // gives argc 1.
  args.insert(args.begin(), "demo");
  return run_command(demo_main, args);
}

// Leaves a known text, cutting off whatever the file held, so that a later read can tell an
// untouched file from a rewritten one. The temporary stream closes at the end of the statement, so
// the text is written out before the caller goes on. The parent directory must exist already.
void touch(const std::string& path) {
  std::ofstream(path) << "old\n";
}

TEST(DemoCli, RefusesBadCommandLines) {
  ScratchDir dir;
  // In order: no directory, two directories, a count of zero, digits with a trailing letter, a
  // negative seed, an option without its value, and an unknown option.
  const std::vector<std::vector<std::string>> cases = {
      {},
      {dir.path(), dir.path()},
      {dir.path(), "--events", "0"},
      {dir.path(), "--events", "12x"},
      {dir.path(), "--seed", "-1"},
      {dir.path(), "--seed"},
      {dir.path(), "--colour"},
  };
  for (const auto& c : cases) {
    std::string shown;
    for (const auto& a : c)
      shown += a + " ";
    EXPECT_EQ(run_demo(c), 2) << shown;
  }
  // The cases share one directory, so this single check after the loop shows that none of them
  // began a run before it was refused.
  EXPECT_FALSE(std::filesystem::exists(dir.path() + "/ovrana"));
}

TEST(DemoCli, ReportsADirectoryItCannotCreate) {
  ScratchDir dir;
  std::string file = dir.path() + "/plain";
  touch(file);
  // A regular file stands where the directory should be. The command line itself is well formed,
  // so the status is 1 and not the 2 of a usage error.
  EXPECT_EQ(run_demo({file, "--events", "100"}), 1);
  EXPECT_EQ(read_file(file), "old\n");
}

TEST(DemoCli, RefusesAnExistingRunAndLeavesItAlone) {
  ScratchDir dir;
  ASSERT_EQ(run_demo({dir.path(), "--events", "3000"}), 0);
  std::string before = read_file(dir.path() + "/ovrana/rd/break.1");
  ASSERT_FALSE(before.empty());
  // The other seed matters: with the same one, an overwrite could produce identical bytes and go
  // unnoticed by the comparison below.
  EXPECT_EQ(run_demo({dir.path(), "--events", "3000", "--seed", "9"}), 1);
  EXPECT_EQ(read_file(dir.path() + "/ovrana/rd/break.1"), before);
}

TEST(DemoCli, ForceReplacesTheRunAndRemovesWhatIsLeftOfTheOldOne) {
  ScratchDir dir;
  std::string rd = dir.path() + "/ovrana/rd", gb = dir.path() + "/ovrana/gb";
  std::filesystem::create_directories(rd);
  std::filesystem::create_directories(gb);
  // Only break.1 is a name that the new run writes again. The other names can disappear only by
  // being removed, which the loop after the forced run checks.
  for (const char* stale : {"/break.1", "/break.97", "/divdat.40", "/run_info", "/run_info.g"}) {
    touch(rd + stale);
  }
  touch(gb + "/0123.gen");
  touch(rd + "/notes.txt");  // not a run file: kept
  ASSERT_EQ(run_demo({dir.path(), "--events", "3000"}), 1);
  ASSERT_EQ(run_demo({dir.path(), "--events", "3000", "--force"}), 0);
  for (const char* gone : {"/break.97", "/divdat.40", "/run_info", "/run_info.g"}) {
    EXPECT_FALSE(std::filesystem::exists(rd + gone)) << gone;
  }
  EXPECT_FALSE(std::filesystem::exists(gb + "/0123.gen"));
  EXPECT_TRUE(std::filesystem::exists(rd + "/notes.txt"));
  // This name exists before and after, so its contents, not its existence, show the replacement.
  EXPECT_NE(read_file(rd + "/break.1"), "old\n");
  EXPECT_TRUE(std::filesystem::exists(gb + "/0080.gen"));
  EXPECT_TRUE(std::filesystem::exists(gb + "/opcode.map"));
  EXPECT_TRUE(std::filesystem::exists(rd + "/divrange"));
}

TEST(DemoCli, LeavesNoTemporaryFilesBehind) {
  ScratchDir dir;
  ASSERT_EQ(run_demo({dir.path() + "/", "--events", "2000", "--text-diversity"}), 0);
  // regex_match needs the whole name to fit, so "break.1" passes but "break.1.tmp" would fail.
  const std::regex run_file(R"((break|divdat)\.[0-9]+|divrange|opcode\.map|[0-9]{4}\.gen)");
  for (const auto& sub : {"/ovrana/rd", "/ovrana/gb"}) {
    for (const auto& entry : std::filesystem::directory_iterator(dir.path() + sub)) {
      std::string name = entry.path().filename().string();
      EXPECT_TRUE(std::regex_match(name, run_file)) << name;
    }
  }
  // Text does not begin with a zero byte. An empty file fails here too, since indexing a string at
  // its size yields '\0'.
  EXPECT_NE(read_file(dir.path() + "/ovrana/rd/divdat.1")[0], '\0');
}

// The compressed run holds the same events in break.N.gz files, found
// through the form's default "break.1", and summarises byte for byte alike.
TEST(DemoCli, CompressWritesTheSameRunCompressed) {
  ScratchDir plain, packed;
  // The event count is large enough to spread the run over several break files, which the count of
  // at least two below relies on.
  ASSERT_EQ(run_demo({plain.path(), "--events", "130000"}), 0);
  ASSERT_EQ(run_demo({packed.path(), "--events", "130000", "--compress"}), 0);
  const std::string rd = packed.path() + "/ovrana/rd";
  int compressed = 0;
  for (const auto& entry : std::filesystem::directory_iterator(rd)) {
    const std::string name = entry.path().filename().string();
    EXPECT_FALSE(std::regex_match(name, std::regex(R"(break\.[0-9]+)"))) << name;
    compressed += std::regex_match(name, std::regex(R"(break\.[0-9]+\.gz)"));
  }
  EXPECT_GE(compressed, 2);
  EXPECT_FALSE(std::filesystem::exists(plain.path() + "/ovrana/rd/break.1.gz"));
  for (const ScratchDir* dir : {&plain, &packed}) {
    ::testing::internal::CaptureStdout();
    // Writes the summaries into each run's own directory, where the next loop compares them. The
    // captured output is dropped.
    ASSERT_EQ(run_command(run_info_main, {"run-info", "--update", "50", dir->path() + "/ovrana/rd"}),
              0);
    ::testing::internal::GetCapturedStdout();
  }
  for (const char* summary : {"/ovrana/rd/run_info", "/ovrana/rd/run_info.g"}) {
    const std::string want = read_file(plain.path() + summary);
    // Guards the comparison, because two empty summaries would count as equal.
    EXPECT_FALSE(want.empty());
    EXPECT_EQ(read_file(packed.path() + summary), want) << summary;
  }
  // --force over a compressed run removes its files as it removes plain ones.
  ASSERT_EQ(run_demo({packed.path(), "--events", "3000", "--force"}), 0);
  EXPECT_FALSE(std::filesystem::exists(rd + "/break.2.gz"));
}

}  // namespace
}  // namespace cli
