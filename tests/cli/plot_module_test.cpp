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

TEST(PlotModule, AProgramWithoutItsModuleSaysSoAndWritesNothing) {
  ScratchDir dir;
  fs::create_directory(dir.path("bin"));
  // The program looks for the module from its own path, with every link resolved.
  const std::string bin = fs::canonical(dir.path("bin")).string();
  const std::string program = bin + "/quorin";
  fs::copy_file(QUORIN_BINARY, program);
  // The other commands do not need it.
  ASSERT_EQ(run(dir.path(), program, "demo . --events 3000").status, 0);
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

  // A file of that name that is no shared object: the loader's reason.
  dir.write("bin/quorin-plots.so", "not a library\n");
  ran = run(dir.path(), program, "plot diversity --output d.svg ovrana/rd");
  EXPECT_EQ(ran.status, 1);
  EXPECT_EQ(ran.output.rfind(
                "quorin plot: cannot load the figure module: " + bin + "/quorin-plots.so:", 0),
            0u)
      << ran.output;
  EXPECT_FALSE(dir.exists("d.svg"));
}

}  // namespace
