// The figure module: which command lines load cairo and pango (watched
// through the dynamic loader's own log, LD_DEBUG=libs), and what plot and
// --version say when the program has no module beside it, or one that
// cannot be loaded.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "support/run_shell.h"
#include "support/scratch_dir.h"

namespace {

namespace fs = std::filesystem;
using testing_support::Ran;
using testing_support::run_shell;
using testing_support::ScratchDir;

// Runs PROGRAM ARGS in dir: its standard error, and its standard output
// when out is set.
Ran run(const std::string& dir,
        const std::string& program,
        const std::string& args,
        const std::string& env = "",
        bool out = false) {
  return run_shell("cd '" + dir + "' && " + env + " '" + program + "' " + args +
                   (out ? " 2>&1" : " 2>&1 >/dev/null"));
}

TEST(PlotModule, OnlyPlotAndVersionLoadTheFigureLibraries) {
  ScratchDir dir;
  ASSERT_EQ(run(dir.path(), QUORIN_BINARY, "demo . --events 3000").status, 0);
  ASSERT_EQ(run(dir.path(), QUORIN_BINARY, "run-info ovrana/rd").status, 0);
  dir.write("quit.keys", "<snap>\n<A-q>\n");
  const struct {
    const char* args;
    bool loads;
  } cases[] = {
      {"run-info ovrana/rd", false},
      {"summary ovrana/rd", false},
      {"bars --gif b.gif ovrana/rd", false},
      {"--script quit.keys", false},
      {"plot diversity --help", false},
      {"plot", true},
      {"plot diversity --output d.svg ovrana/rd", true},
      {"--version", true},
  };
  for (const auto& c : cases) {
    Ran ran = run(dir.path(), QUORIN_BINARY, c.args, "LD_DEBUG=libs");
    EXPECT_EQ(ran.output.find("libcairo.so") != std::string::npos, c.loads) << c.args;
    EXPECT_EQ(ran.output.find("libpango-1.0.so") != std::string::npos, c.loads) << c.args;
  }
  EXPECT_TRUE(dir.exists("d.svg"));
}

// A copy of the program in dir/bin, with no module beside it, and a demo
// run in dir made by it: the copy's path, every link resolved, as the
// program finds its own.
std::string program_copy(const ScratchDir& dir) {
  fs::create_directory(dir.path("bin"));
  const std::string program = fs::canonical(dir.path("bin")).string() + "/quorin";
  fs::copy_file(QUORIN_BINARY, program);
  EXPECT_EQ(run(dir.path(), program, "demo . --events 3000").status, 0);
  return program;
}

TEST(PlotModule, AProgramWithoutItsModuleSaysSoAndWritesNothing) {
  ScratchDir dir;
  const std::string program = program_copy(dir);
  const std::string bin = fs::path(program).parent_path().string();
  // The other commands do not need it.
  ASSERT_EQ(run(dir.path(), program, "run-info ovrana/rd").status, 0);

  Ran ran = run(dir.path(), program, "plot diversity --output d.svg ovrana/rd");
  EXPECT_EQ(ran.status, 1);
  EXPECT_EQ(
      ran.output.rfind("quorin plot: the figure module is not installed: no quorin-plots.so in " +
                           fs::path(bin).parent_path().string(),
                       0),
      0u)
      << ran.output;
  EXPECT_NE(ran.output.find(" or " + bin + "\n"), std::string::npos) << ran.output;
  EXPECT_FALSE(dir.exists("d.svg"));

  ran = run(dir.path(), program, "--version", "", true);
  EXPECT_EQ(ran.status, 0);
  EXPECT_NE(ran.output.find(", libdeflate "), std::string::npos) << ran.output;
  EXPECT_NE(ran.output.find(", cairo and pango not installed, nlohmann-json "), std::string::npos)
      << ran.output;
}

TEST(PlotModule, AModuleCutShortOrOfAnotherBuildIsRefusedBeforeItIsLoaded) {
  // A copy of the program with a module file beside it, made from the
  // build's own: whole, cut short as a partial copy or a full disk leaves
  // it, no shared object, or of another build. Loading a cut one died of
  // SIGBUS.
  ScratchDir dir;
  const std::string program = program_copy(dir);
  const std::string bin = fs::path(program).parent_path().string();
  const std::string whole = testing_support::read_file(
      (fs::path(QUORIN_BINARY).parent_path() / "quorin-plots.so").string());
  ASSERT_GT(whole.size(), 4096u);
  // The GNU build id note: name and description sizes, type 3, "GNU".
  const std::string note("\x04\0\0\0\x14\0\0\0\x03\0\0\0GNU\0", 16);
  const std::size_t id = whole.find(note);
  ASSERT_NE(id, std::string::npos);
  std::string other = whole;
  other[id + note.size()] ^= 1;

  const std::string module = bin + "/quorin-plots.so";
  const std::string damaged = "quorin plot: the figure module " + module + " is damaged: ";
  const std::string cut = " where its headers need ";
  const struct {
    std::string bytes;  // the module file's
    std::string said;   // the start of what plot says
    int status;
  } cases[] = {
      {whole, "", 0},
      {"", damaged + "0 bytes" + cut + "64, it was cut short: install it again\n", 1},
      {whole.substr(0, 40), damaged + "40 bytes" + cut + "64, it was cut short", 1},
      {whole.substr(0, 1000), damaged + "1000 bytes" + cut + std::to_string(whole.size()), 1},
      {whole.substr(0, whole.size() / 2),
       damaged + std::to_string(whole.size() / 2) + " bytes" + cut + std::to_string(whole.size()),
       1},
      {whole.substr(0, whole.size() - 1),
       damaged + std::to_string(whole.size() - 1) + " bytes" + cut, 1},
      {"not a library\n", damaged + "it is not a shared object: install it again\n", 1},
      {other, "quorin plot: the figure module " + module + " is not this quorin's (", 1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.said);
    dir.write("bin/quorin-plots.so", c.bytes);
    fs::remove(dir.path("d.svg"));
    Ran ran = run(dir.path(), program, "plot diversity --output d.svg ovrana/rd");
    EXPECT_EQ(ran.status, c.status) << ran.output;
    EXPECT_EQ(ran.output.rfind(c.said, 0), 0u) << ran.output;
    EXPECT_EQ(dir.exists("d.svg"), c.status == 0);
    if (c.status != 0) {
      // --version says what is wrong with the module, not that there is none.
      std::string what = c.said.substr(std::string("quorin plot: ").size());
      if (what.ends_with('\n')) {
        what.pop_back();
      }
      Ran version = run(dir.path(), program, "--version", "", true);
      EXPECT_EQ(version.status, 0);
      EXPECT_NE(version.output.find(", no figures (" + what), std::string::npos) << version.output;
    }
  }
}

}  // namespace
