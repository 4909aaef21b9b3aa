// The real program on the demo run, the way the README's first command uses
// it: "quorin demo demo/" from the checkout, then quorin started in demo/,
// where the compiled-in directories c:\ovrana\rd and c:\ovrana\gb open the
// run. The batch forms of Run Info, Template and Probe stand in for the
// forms here: they share the forms' defaults and analyses.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <map>
#include <regex>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "support/run_shell.h"
#include "support/scratch_dir.h"
#include "support/test_support.h"

namespace {

using testing_support::Ran;
using testing_support::read_file;
using testing_support::run_shell;
using testing_support::ScratchDir;

// Runs quorin with args (already quoted for the shell) in dir; output holds
// stdout and stderr.
Ran quorin(const std::string& dir, const std::string& args) {
  return run_shell("cd '" + dir + "' && '" QUORIN_BINARY "' " + args + " 2>&1");
}

struct Block {
  int update = -1;
  std::vector<std::pair<std::string, long>> records;  // name and max
};

std::vector<Block> read_summary(const std::string& path) {
  std::vector<Block> blocks;
  std::istringstream in(read_file(path));
  for (std::string line; std::getline(in, line);) {
    int n = 0, update = 0;
    if (std::sscanf(line.c_str(), "num_sp = %d  sctime = %*d  stime = %*d  update = %d", &n,
                    &update) == 2) {
      blocks.push_back({update, {}});
      std::getline(in, line);  // the column line
      for (int i = 0; i < n && std::getline(in, line); ++i) {
        char name[16];
        long min, max;
        if (std::sscanf(line.c_str(), "%15s%ld%ld", name, &min, &max) == 3) {
          blocks.back().records.emplace_back(name, max);
        }
      }
    }
  }
  return blocks;
}

class DemoEndToEnd : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    checkout_ = new ScratchDir;
    made_ = quorin(checkout_->path(), "demo demo/");
  }
  static void TearDownTestSuite() { delete checkout_; }
  static std::string demo() { return checkout_->path() + "/demo"; }

  static ScratchDir* checkout_;
  static Ran made_;
};

ScratchDir* DemoEndToEnd::checkout_ = nullptr;
Ran DemoEndToEnd::made_;

TEST_F(DemoEndToEnd, RunInfoDefaultsSummariseSeveralWindows) {
  ASSERT_EQ(made_.status, 0) << made_.output;
  Ran ran = quorin(demo(), "run-info 'c:\\ovrana\\rd'");
  ASSERT_EQ(ran.status, 0) << ran.output;
  for (const char* file : {"/ovrana/rd/run_info", "/ovrana/rd/run_info.g"}) {
    std::vector<Block> blocks = read_summary(demo() + file);
    ASSERT_GE(blocks.size(), 5u) << file;
    EXPECT_EQ(blocks.back().update, 0) << file;
    for (std::size_t i = 0; i + 1 < blocks.size(); ++i) {
      EXPECT_EQ(blocks[i].update, 100) << file;
    }
  }
  std::vector<Block> sizes = read_summary(demo() + "/ovrana/rd/run_info");
  EXPECT_GE(sizes.back().records.size(), 15u);  // size classes over the whole run
  std::vector<Block> genotypes = read_summary(demo() + "/ovrana/rd/run_info.g");
  const auto& whole = genotypes.back().records;
  EXPECT_GE(whole.size(), 200u);
  // Trace proposes the first two classes of the whole run: the ancestor and
  // the first parasite, its compiled-in pair.
  ASSERT_GE(whole.size(), 2u);
  EXPECT_EQ(whole[0].first, "0080aaa");
  EXPECT_EQ(whole[1].first, "0045aaa");
  EXPECT_GT(whole[1].second, 100);
}

TEST_F(DemoEndToEnd, TemplateDefaultsListTheAncestorsTemplates) {
  ASSERT_EQ(made_.status, 0) << made_.output;
  Ran ran = quorin(demo(), "template 'c:\\ovrana\\gb' 0080.gen aaa");
  ASSERT_EQ(ran.status, 0) << ran.output;
  EXPECT_EQ(ran.output,
            "genome\tfile\tlocus\tmnemonic\ttemplate\n"
            "0080aaa\t0080.gen\t5\tadrb\tnop0000\n"
            "0080aaa\t0080.gen\t11\tadrf\tnop0001\n"
            "0080aaa\t0080.gen\t24\tcall\tnop0011\n"
            "0080aaa\t0080.gen\t30\tjmpb\tnop0010\n"
            "0080aaa\t0080.gen\t50\tjmp\tnop0100\n"
            "0080aaa\t0080.gen\t57\tjmpb\tnop0101\n");
}

TEST_F(DemoEndToEnd, ProbeDefaultsFindTheParasiteInTheAncestor) {
  ASSERT_EQ(made_.status, 0) << made_.output;
  Ran ran = quorin(demo(), "probe 'c:\\ovrana\\gb' 0080.gen aaa 'c:\\ovrana\\gb' 0045.gen aaa");
  ASSERT_EQ(ran.status, 0) << ran.output;
  int position = -1, fit = -1;
  ASSERT_EQ(std::sscanf(ran.output.c_str(), "position: %d fit: %d", &position, &fit), 2)
      << ran.output;
  EXPECT_EQ(position, 0);
  EXPECT_GE(fit, 36);
}

TEST_F(DemoEndToEnd, DisplaysDrawTheRunAtTheirDefaults) {
  ASSERT_EQ(made_.status, 0) << made_.output;
  ASSERT_EQ(quorin(demo(), "run-info 'c:\\ovrana\\rd'").status, 0);
  for (const char* display : {"bars", "trace", "diversity"}) {
    std::string gif = std::string(display) + ".gif";
    Ran ran = quorin(demo(), std::string(display) + " --gif " + gif + " 'c:\\ovrana\\rd'");
    EXPECT_EQ(ran.status, 0) << display << ": " << ran.output;
    EXPECT_GT(read_file(demo() + "/" + gif).size(), 1000u) << display;
  }
}

TEST_F(DemoEndToEnd, SecondDemoRefusesAndSaysHowToReplace) {
  ASSERT_EQ(made_.status, 0) << made_.output;
  Ran ran = quorin(checkout_->path(), "demo demo/ --seed 5");
  EXPECT_EQ(ran.status, 1);
  EXPECT_NE(ran.output.find("already holds a run"), std::string::npos) << ran.output;
  EXPECT_NE(ran.output.find("--force"), std::string::npos) << ran.output;
}

}  // namespace
