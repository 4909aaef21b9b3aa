// Files of the run that are not regular files: a FIFO that nobody writes, a
// device that never ends (/dev/zero), a directory. Each is refused at once
// with the reader's own message; nothing blocks or reads for ever (each
// command runs under timeout, which would give status 124).
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "support/run_shell.h"
#include "support/scratch_dir.h"

namespace {

namespace fs = std::filesystem;
using testing_support::ScratchDir;

using testing_support::Ran;

Ran quorin(const std::string& dir, const std::string& args) {
  std::string command =
      "cd '" + dir + "' && timeout 30 '" QUORIN_BINARY "' " + args + " 2>&1 >/dev/null";
  return testing_support::run_shell(command);
}

enum class Kind { kFifo, kZero, kDirectory };

void replace(const std::string& path, Kind kind) {
  fs::remove(path);
  switch (kind) {
    case Kind::kFifo:
      ASSERT_EQ(mkfifo(path.c_str(), 0600), 0) << path;
      break;
    case Kind::kZero:
      fs::create_symlink("/dev/zero", path);
      break;
    case Kind::kDirectory:
      fs::create_directory(path);
      break;
  }
}

TEST(NonRegularInputs, AreRefusedAtOnceByEveryReader) {
  ScratchDir base;
  ASSERT_EQ(quorin(base.path(), "demo . --events 3000").status, 0);
  ASSERT_EQ(quorin(base.path(), "run-info ovrana/rd").status, 0);
  const std::string gen = "0080.gen";
  ASSERT_TRUE(fs::exists(base.path("ovrana/gb/" + gen)));
  const struct {
    const char* file;  // replaced, below the scratch directory
    Kind kind;
    std::string args;
    int status;
    const char* message;  // the start of stderr
  } cases[] = {
      {"ovrana/rd/break.2", Kind::kFifo, "run-info ovrana/rd", 1,
       "quorin run-info: cannot read break.2"},
      {"ovrana/rd/break.2", Kind::kZero, "fragment --start 0 --stop 99999 --output f ovrana/rd", 1,
       "quorin fragment: cannot read break.2"},
      {"ovrana/rd/break.1", Kind::kFifo, "run-info ovrana/rd", 1,
       "quorin run-info: ovrana/rd/break.1: not a regular file"},
      {"ovrana/gb/0080.gen", Kind::kFifo, "template ovrana/gb 0080.gen aaa", 1,
       "quorin template: ovrana/gb/0080.gen: not a regular file"},
      {"ovrana/gb/opcode.map", Kind::kFifo, "template ovrana/gb 0080.gen aaa", 1,
       "quorin template: ovrana/gb/opcode.map: not a regular file"},
      {"ovrana/rd/divrange", Kind::kFifo, "diversity --gif d.gif ovrana/rd", 1,
       "quorin diversity: file or path not found"},
      {"ovrana/rd/divrange", Kind::kZero, "diversity --gif d.gif ovrana/rd", 1,
       "quorin diversity: file or path not found"},
      {"ovrana/rd/divdat.1", Kind::kZero, "diversity --gif d.gif ovrana/rd", 1,
       "quorin diversity: file or path not found"},
      {"ovrana/rd/run_info", Kind::kFifo, "bars --genotypes no --gif b.gif ovrana/rd", 1,
       "quorin bars: run_info file not found"},
      {"script", Kind::kZero, "--script script", 2, "quorin: cannot read script script"},
      {"script", Kind::kFifo, "--script script", 2, "quorin: cannot read script script"},
      {"script", Kind::kDirectory, "--script script", 2, "quorin: cannot read script script"},
  };
  for (const auto& c : cases) {
    ScratchDir dir;
    fs::copy(base.path(), dir.path(), fs::copy_options::recursive);
    replace(dir.path(c.file), c.kind);
    Ran ran = quorin(dir.path(), c.args);
    EXPECT_EQ(ran.status, c.status) << c.file << ", " << c.args << ": " << ran.output;
    EXPECT_EQ(ran.output.rfind(c.message, 0), 0u) << c.file << ", " << c.args << ": " << ran.output;
  }
}

// A script larger than any session typed by hand is refused before it runs.
TEST(NonRegularInputs, AScriptOfMoreThanFourMiBIsRefused) {
  ScratchDir dir;
  dir.write("big.keys", std::string((4 << 20) + 1, '\n'));
  Ran ran = quorin(dir.path(), "--script big.keys");
  EXPECT_EQ(ran.status, 2);
  EXPECT_EQ(ran.output, "quorin: cannot read script big.keys: larger than 4 MiB\n");
}

}  // namespace
