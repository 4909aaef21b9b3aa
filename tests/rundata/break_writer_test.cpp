// Break lines as the writer spells them: each combination of changed
// fields, a line in full, and the genotype numbers' letters.
#include "rundata/break_writer.h"

#include <gtest/gtest.h>

namespace rundata {
namespace {

TEST(BreakLine, WritesOnlyTheFieldsThatChanged) {
  const BreakEvent prev{100, 'b', 80, 1};
  const struct {
    BreakEvent e;
    const char* line;
  } cases[] = {
      {{126, 'b', 80, 1}, "1a\n"},        {{126, 'd', 80, 1}, "1a d\n"},
      {{126, 'b', 45, 1}, "1a 45\n"},     {{126, 'b', 80, 2}, "1a aab\n"},
      {{126, 'b', 45, 3}, "1a 45 aac\n"}, {{126, 'd', 80, 3}, "1a d aac\n"},
      {{126, 'd', 45, 1}, "1a d 45\n"},   {{126, 'd', 45, 3}, "1a d 45 aac\n"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(break_line(26, c.e, &prev), c.line) << c.line;
  }
  EXPECT_EQ(break_line(0xf423f, BreakEvent{0, 'b', 80, 1}, nullptr), "f423f b 80 aaa\n");
  EXPECT_EQ(break_line(0, BreakEvent{0, 'd', 1234, 17576}, nullptr), "0 d 1234 zzz\n");
}

TEST(LabelText, CountsInBase26FromAaa) {
  EXPECT_EQ(label_text(1), "aaa");
  EXPECT_EQ(label_text(2), "aab");
  EXPECT_EQ(label_text(27), "aba");
  EXPECT_EQ(label_text(677), "baa");
  EXPECT_EQ(label_text(17576), "zzz");
  EXPECT_EQ(label_text(0), "---");
}

}  // namespace
}  // namespace rundata
