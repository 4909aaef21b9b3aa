// The Fragment cut, byte for byte: a stretch from the start of the series
// is copied as it was; a later stretch gets a header with the population
// before it and its first event in full.
#include <gtest/gtest.h>

#include <string>

#include "series_text.h"
#include "summary/analysis.h"
#include "summary/messages.h"
#include "support/scratch_dir.h"

namespace summary {
namespace {

using testing_run::series_text;
using testing_support::ScratchDir;

Result cut(const ScratchDir& run, long start, long stop, const char* infile = "break.1") {
  NoProgress none;
  return fragmen(infile, "fragment.run", run.path(), start, stop, none);
}

// Events from ctime 0 to 3 over two files, with labels.
void write_run(const ScratchDir& run) {
  run.write("break.1", series_text({{0, 0, "b 80 aaa"},
                                    {0, 900, "b 45 aab"},
                                    {1, 20, "b 80"},
                                    {1, 300, "d 80 aaa"},
                                    {1, 999999, "b aac"}}));
  run.write(
      "break.2",
      series_text({{2, 16, "d 45 aab"}, {2, 40, "b 80 aaa"}, {3, 7, "b"}, {4, 0, "d"}}, 1'999'999));
}

TEST(Fragment, FromTimeZeroCopiesTheLinesAsTheyWere) {
  ScratchDir run;
  write_run(run);
  ASSERT_EQ(cut(run, 0, 1).outcome, Outcome::kDone);
  EXPECT_EQ(run.read("fragment.run"), run.read("break.1"));
}

TEST(Fragment, ALaterStretchBeginsWithTheHeaderAndItsFirstEventInFull) {
  ScratchDir run;
  write_run(run);
  Result res = cut(run, 2, 3);
  ASSERT_EQ(res.outcome, Outcome::kDone) << res.message;
  // Before ctime 2: size 80 has aaa 0 (born, died), aab 1, aac 1; size 45
  // has aab 1. The first event of the stretch is the death '11 d 45 aab'.
  EXPECT_EQ(run.read("fragment.run"),
            "num_sp = 3  ctime = 2  time = 16\n"
            "0080aab 1\n0080aac 1\n0045aab 1\n"
            "11 d 45 aab\n"
            "18 b 80 aaa\n"
            "f421f b\n");
}

TEST(Fragment, WithoutLabelsTheHeaderHoldsSizeClasses) {
  ScratchDir run;
  run.write(
      "break.1",
      series_text({{0, 0, "b 80"}, {0, 5, "b 45"}, {0, 6, "d"}, {1, 0, "b"}, {2, 0, "b 45"}}));
  ASSERT_EQ(cut(run, 1, 5).outcome, Outcome::kDone);
  EXPECT_EQ(run.read("fragment.run"),
            "num_sp = 1  ctime = 1  time = 0\n0080--- 1\nf423a b 45\nf4240 b 45\n");
}

TEST(Fragment, AStopBelowTheStartWritesAnEmptyFile) {
  ScratchDir run;
  write_run(run);
  ASSERT_EQ(cut(run, 3, 2).outcome, Outcome::kDone);
  EXPECT_TRUE(run.exists("fragment.run"));
  EXPECT_EQ(run.read("fragment.run"), "");
}

TEST(Fragment, AFragmentOfAFragmentKeepsItsPopulation) {
  ScratchDir run;
  write_run(run);
  ASSERT_EQ(cut(run, 2, 9).outcome, Outcome::kDone);
  run.write("part.run", run.read("fragment.run"));
  NoProgress none;
  // From the fragment's own start: its header comes back with it.
  ASSERT_EQ(fragmen("part.run", "again.run", run.path(), 0, 9, none).outcome, Outcome::kDone);
  EXPECT_EQ(run.read("again.run"), run.read("part.run"));
  // A later stretch: the header's population plus the events before it
  // (45aab has died). Replayed, the fragment's times run on from its header.
  ASSERT_EQ(fragmen("part.run", "later.run", run.path(), 3, 9, none).outcome, Outcome::kDone);
  EXPECT_EQ(run.read("later.run"),
            "num_sp = 3  ctime = 3  time = 24\n"
            "0080aaa 1\n0080aab 1\n0080aac 1\n"
            "f421f b 80 aaa\n"
            "f4239 d\n");
}

TEST(Fragment, FailuresLeaveNoOutput) {
  ScratchDir run;
  Result res = cut(run, 0, 1);
  EXPECT_EQ(res.outcome, Outcome::kInputMissing);
  EXPECT_EQ(res.message, kInputNotFound);
  EXPECT_EQ(run.entries(), 0);

  run.write("break.1", "0 b 80\n5 d 45\n");
  res = cut(run, 1, 2);
  EXPECT_EQ(res.outcome, Outcome::kFatal);
  EXPECT_EQ(res.message, kNewNodeDeath);
  EXPECT_EQ(run.entries(), 1);
}

}  // namespace
}  // namespace summary
