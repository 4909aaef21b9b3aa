// A run's top directory given where a command takes its run or genebank
// directory: every command reads the same files, and says the same, as when
// given ovrana/rd or ovrana/gb itself.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "support/run_shell.h"
#include "support/scratch_dir.h"

namespace {

using testing_support::run_shell;
using testing_support::ScratchDir;

std::string quorin(const std::string& args) {
  auto ran = run_shell("'" QUORIN_BINARY "' " + args + " 2>&1");
  return std::to_string(ran.status) + "\n" + ran.output;
}

TEST(RunDirectory, TheTopDirectoryStandsForItsRunAndGenebank) {
  ScratchDir scratch;
  const std::string top = scratch.path("run");
  ASSERT_EQ(run_shell("'" QUORIN_BINARY "' demo --events 20000 '" + top + "' 2>&1").status, 0);
  const std::string rd = top + "/ovrana/rd", gb = top + "/ovrana/gb";
  // The summaries are written where the break files are.
  ASSERT_EQ(quorin("run-info " + top).substr(0, 2), "0\n");
  ASSERT_TRUE(std::filesystem::exists(rd + "/run_info"));
  const struct {
    std::string with_top, with_inner;
  } cases[] = {
      {"summary " + top, "summary " + rd},
      {"counts --format csv " + top, "counts --format csv " + rd},
      {"genotypes " + top, "genotypes " + gb},
      {"template " + top + " 0080.gen aaa", "template " + gb + " 0080.gen aaa"},
      {"phylogeny --run " + top + " --metrics " + top,
       "phylogeny --run " + rd + " --metrics " + gb},
  };
  for (const auto& c : cases) {
    const std::string expected = quorin(c.with_inner);
    EXPECT_EQ(expected.substr(0, 2), "0\n") << c.with_inner << "\n" << expected;
    EXPECT_EQ(quorin(c.with_top), expected) << c.with_top;
  }
  // A directory without ovrana/ is taken as it is, and named so.
  const std::string plain = quorin("counts " + scratch.path());
  EXPECT_NE(plain.find(scratch.path() + "/break.1"), std::string::npos) << plain;
  // The demo's directory is where a new run goes, never the one inside it.
  EXPECT_NE(quorin("demo --events 20000 " + top).find(top + "/ovrana"), std::string::npos);
}

}  // namespace
