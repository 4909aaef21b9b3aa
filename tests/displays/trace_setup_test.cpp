// Trace set-up: the proposal of two classes, the size fields and the layout.
#include "displays/trace_setup.h"

#include <gtest/gtest.h>

#include <cstring>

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
    shell::shared_reset();
    trace_reset();
    shell::shared.genotypes = 1;
    population.sp[0].size = static_cast<std::int16_t>(c.first);
    std::strcpy(population.sp[0].label, "aaa");
    population.sp[1].size = static_cast<std::int16_t>(c.second);
    std::strcpy(population.sp[1].label, "aab");
    trace_propose();
    EXPECT_EQ(trace_state.gen_x, c.x);
    EXPECT_EQ(trace_state.gen_y, c.y);
  }
  shell::shared.genotypes = 0;
  trace_propose();
  EXPECT_EQ(trace_state.gen_x, "57");
  EXPECT_EQ(trace_state.siz_y, 56);
  population_reset();
  shell::shared_reset();
  trace_reset();
}

TEST(TraceSetup, ReadsSizeFields) {
  trace_reset();
  population_reset();
  shell::shared_reset();
  shell::shared.genotypes = 1;
  trace_state.gen_x = "123abcdef";
  trace_state.gen_y = "x";
  trace_parse_sizes();
  EXPECT_EQ(trace_state.siz_x, 123);
  EXPECT_EQ(trace_state.lab_x, "abc");  // cut to 3 letters
  EXPECT_EQ(trace_state.siz_y, 45);     // no size: the class stays
  shell::shared.genotypes = 0;
  trace_state.gen_x = "99zzz";
  trace_parse_sizes();
  EXPECT_EQ(trace_state.siz_x, 99);
  EXPECT_EQ(trace_state.lab_x, "abc");  // labels kept without genotypes
  trace_reset();
}

TEST(TraceSetup, LayoutPerScreen) {
  trace_reset();
  tracest_setup(350);
  EXPECT_EQ(trace_state.tr.csz, 0);
  tracest_setup(200);
  EXPECT_EQ(trace_state.tr.csz, 8);
  EXPECT_EQ(trace_state.tr.tbd, 5);
  tracest_setup(350);
  EXPECT_EQ(trace_state.tr.csz, 8);  // kept from the last known screen
  tracest_setup(480);
  EXPECT_EQ(trace_state.tr.csz, 16);
  EXPECT_EQ(trace_state.tr.tbd, 10);
  EXPECT_EQ(trace_state.tr.bti, 4);
  trace_reset();
}

}  // namespace
}  // namespace displays
