// What the analyses make of a genebank read that fails: a genebank file or
// an opcode map that vanished after the form's check ends the program with
// the reader's classic message and status.
#include "genome/genebank.h"

#include <gtest/gtest.h>

#include <cerrno>

namespace genome {
namespace {

TEST(GenebankDeathTest, AVanishedFileEndsWithTheErrorNumber) {
  EXPECT_EXIT(get_gentype("/nonexistent/dir", "0080.gen", "aaa"), ::testing::ExitedWithCode(ENOENT),
              "read_head file access failed");
}

TEST(GenebankDeathTest, AVanishedMapEndsWithItsOwnStatus) {
  EXPECT_EXIT(GetAMap("/nonexistent/opcode.map"), ::testing::ExitedWithCode(-666 & 0xff),
              "unable to open IMapFile  - /nonexistent/opcode.map");
}

}  // namespace
}  // namespace genome
