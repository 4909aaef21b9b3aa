// The eight variables of the Diversity plot: their names, menu texts and
// the values they read from the current record.
#include "displays/divdata.h"

#include <gtest/gtest.h>

namespace displays {
namespace {

TEST(DivVariables, NamesAndValues) {
  diversity_reset();
  const char* names[] = {"Time",    "NumCell", "NumSize", "SizeDiv",
                         "AgeSize", "NumGeno", "GenoDiv", "AgeGeno"};
  for (int i = 0; i < 8; ++i) {
    EXPECT_EQ(setxy(names[i]), i + 1) << names[i];
    EXPECT_STREQ(div_variable(i + 1).name, names[i]);
  }
  EXPECT_EQ(setxy("time"), 0);  // case counts
  EXPECT_EQ(setxy(""), 0);
  diversity.si.NumCell = 42;
  EXPECT_EQ(putout(2), 42.0);
  EXPECT_EQ(putout(0), 0.0);
  EXPECT_EQ(putout(9), 0.0);
  EXPECT_STREQ(div_variable(1).description, "elapsed time in instructions   ");
}

}  // namespace
}  // namespace displays
