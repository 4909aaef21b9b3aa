// Trace set-up: the proposal of two classes, the size fields, the layout and
// the check of the values.
#include "displays/trace_setup.h"

#include <gtest/gtest.h>

#include <cstring>

#include "support/scratch_dir.h"

namespace displays {
namespace {

TEST(TraceSetup, ProposesLargeSizeOnX) {
  struct Case {
    int first, second;
    const char* x;
    const char* y;
  } cases[] = {
      {80, 45, "80aaa", "45aab"}, {45, 80, "80aab", "45aaa"}, {45, 50, "45aaa", "50aab"},
      {80, 90, "80aaa", "90aab"}, {56, 57, "57aab", "56aaa"}, {57, 56, "57aaa", "56aab"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.first << ", " << c.second);
    population_reset();
    population.sp[0].size = static_cast<std::int16_t>(c.first);
    std::strcpy(population.sp[0].label, "aaa");
    population.sp[1].size = static_cast<std::int16_t>(c.second);
    std::strcpy(population.sp[1].label, "aab");
    TraceProposal proposed = trace_propose(1);
    EXPECT_EQ(proposed.gen_x, c.x);
    EXPECT_EQ(proposed.gen_y, c.y);
  }
  TraceProposal proposed = trace_propose(0);
  EXPECT_EQ(proposed.gen_x, "57");
  EXPECT_EQ(proposed.gen_y, "56");
  population_reset();
}

TEST(TraceSetup, ReadsSizeFields) {
  struct Case {
    const char* text;
    int genotypes;
    int size;  // -1: no class
    const char* label;
  } cases[] = {
      {"123abcdef", 1, 123, "abc"},  // cut to 3 letters
      {"99zzz", 0, 99, ""},          // no label without genotypes
      {"80", 1, 80, ""},             // a size alone names no genotype
      {" 45 aab", 1, 45, "aab"},     // blanks before either part are skipped
      {"+7ab", 1, 7, "ab"},
      {"x", 1, -1, ""},
      {"", 0, -1, ""},
  };
  for (const Case& c : cases) {
    std::optional<TraceClass> parsed = trace_parse_class(c.text, c.genotypes);
    ASSERT_EQ(parsed.has_value(), c.size >= 0) << c.text;
    if (parsed) {
      EXPECT_EQ(parsed->size, c.size) << c.text;
      EXPECT_EQ(parsed->label, c.label) << c.text;
    }
  }
}

TEST(TraceSetup, LayoutPerScreen) {
  EXPECT_EQ(tracest_setup(350).csz, 0);
  EXPECT_EQ(tracest_setup(200).csz, 8);
  EXPECT_EQ(tracest_setup(200).tbd, 5);
  const tracest tr = tracest_setup(480);
  EXPECT_EQ(tr.csz, 16);
  EXPECT_EQ(tr.tbd, 10);
  EXPECT_EQ(tr.bti, 4);
  // The cleared time value holds the 16-bit clock's six characters and ends
  // before the X label at lbd + 165.
  EXPECT_LE(tr.lbd + (tr.bti + tr.tim) * tr.csz, tr.lbd + 165);
  EXPECT_GE(tr.tim, 6);
}

// A class the whole-run block does not hold is refused, naming the classes
// it holds; a summary that cannot be read is left to the replay.
TEST(TraceCheck, RefusesAClassTheSummaryDoesNotHold) {
  testing_support::ScratchDir dir;
  TraceValues v;
  v.directory = dir.path();
  EXPECT_EQ(trace_check(v, 2).message, "");  // no summary yet
  dir.write("run_info.g",
            "num_sp = 2  sctime = 0  stime = 0  update = 0\nclasses\tmin\tmax\tend\tbeg\n"
            "0080aaa\t0\t3\t1\t0\n0045aab\t0\t2\t1\t0\n");
  dir.write("run_info",
            "num_sp = 1  sctime = 0  stime = 0  update = 0\nclasses\tmin\tmax\tend\tbeg\n"
            "0080---\t0\t3\t1\t0\n");
  struct Case {
    const char* x;
    int genotypes;
    double bars;
    const char* refusal;
  } cases[] = {
      {"80aaa", 1, 24, ""},
      {"99zzz", 1, 24, "no class 99zzz in run_info.g; it holds 80aaa 45aab"},
      {"80aab", 1, 24, "no class 80aab in run_info.g; it holds 80aaa 45aab"},
      {"45aab", 1, 1, "no class 45aab in run_info.g; it holds 80aaa"},  // past the bar count
      {"80zzz", 0, 24, ""},  // without genotypes the label is not compared
      {"45", 0, 24, "no class 45 in run_info; it holds 80"},
      {"x", 0, 24, "no class x in run_info; it holds 80"},
  };
  for (const Case& c : cases) {
    v.gen_x = c.x;
    v.genotypes = c.genotypes;
    v.bars = c.bars;
    EXPECT_EQ(trace_check(v, 2).message, c.refusal) << c.x;
  }
  v.gen_x = "80";
  v.gen_y = "99";
  EXPECT_EQ(kit::first_refusal(v, trace_check, kTraceFields).message,
            "no class 99 in run_info; it holds 80");
  v.axes = "POP";
  v.directory = dir.path("nowhere");
  EXPECT_EQ(kit::first_refusal(v, trace_check, kTraceFields).message, "directory not found");
  v.directory = dir.path();
  v.gen_y = "80";
  EXPECT_EQ(kit::first_refusal(v, trace_check, kTraceFields).message, "pop or inst please");
}

}  // namespace
}  // namespace displays
