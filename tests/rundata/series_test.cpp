// Stepping through a series of break files: numbered files, missing and
// empty next files, lines without a final newline, blocks larger than one
// read, and fragment headers handed to the caller.
#include "rundata/series.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "support/scratch_dir.h"

namespace rundata {
namespace {

using testing_support::ScratchDir;

std::vector<std::string> all_lines(const ScratchDir& run, const char* first) {
  Series s;
  EXPECT_TRUE(s.open(run.path(), first));
  std::vector<std::string> out;
  std::string_view line;
  while (s.next_line(line)) {
    out.emplace_back(line);
  }
  EXPECT_FALSE(s.failed());
  return out;
}

TEST(Series, StepsThroughNumberedFilesUntilOneIsMissing) {
  ScratchDir run;
  run.write("break.1", "0 b 80\n1 d\n");
  run.write("break.2", "2 b\n");
  run.write("break.4", "3 b\n");  // after the gap: not part of the series
  EXPECT_EQ(all_lines(run, "break.1"), (std::vector<std::string>{"0 b 80\n", "1 d\n", "2 b\n"}));
}

TEST(Series, AnEmptyNextFileEndsTheSeries) {
  ScratchDir run;
  run.write("break.1", "0 b 80\n");
  run.write("break.2", "");
  run.write("break.3", "1 b\n");
  EXPECT_EQ(all_lines(run, "break.1"), (std::vector<std::string>{"0 b 80\n"}));
}

TEST(Series, NumbersFromTheBaseNameOfAnyFirstFile) {
  ScratchDir run;
  run.write("frag.run", "0 b 80\n1 d");  // no final newline
  run.write("frag.2", "2 b\n");
  EXPECT_EQ(series_base_name("frag.run"), "frag");
  EXPECT_EQ(series_base_name("verylongbasename.1"), "verylongbase");
  EXPECT_EQ(all_lines(run, "frag.run"), (std::vector<std::string>{"0 b 80\n", "1 d", "2 b\n"}));
}

TEST(Series, AMissingFirstFileIsTheCallersToReport) {
  ScratchDir run;
  Series s;
  EXPECT_FALSE(s.open(run.path(), "break.1"));
  std::string_view line;
  EXPECT_FALSE(s.next_line(line));
}

TEST(Series, LinesAcrossReadBlocksComeOutWhole) {
  ScratchDir run;
  std::string text = "0 b 80\n";
  for (int i = 0; i < 300000; ++i) {
    text += (i % 2 == 0) ? "1a d\n" : "1b b\n";
  }
  run.write("break.1", text);
  auto lines = all_lines(run, "break.1");
  ASSERT_EQ(lines.size(), 300001u);
  std::string joined;
  for (const auto& l : lines) {
    ASSERT_EQ(l.back(), '\n');
    joined += l;
  }
  EXPECT_EQ(joined, text);
}

TEST(Replay, HandsHeadersAndTheirPopulationToTheCaller) {
  ScratchDir run;
  run.write("fragment.run",
            "num_sp = 2  ctime = 420  time = 500\n0080aaa 3\n0045aab 1\n\n1a b 80 aaa\n");
  Replay r;
  ASSERT_TRUE(r.open(run.path(), "fragment.run"));
  ASSERT_EQ(r.next(), Step::kHeader);
  EXPECT_EQ(r.header().num_sp, 2);
  EXPECT_EQ(r.lo.ctime, 420u);  // the events after it count on from its time
  EXPECT_EQ(r.lo.time, 500u);
  PopulationLine p;
  ASSERT_TRUE(r.population(p));
  EXPECT_EQ(p.size, 80);
  ASSERT_TRUE(r.population(p));
  EXPECT_STREQ(p.label, "aab");
  ASSERT_EQ(r.next(), Step::kEvent);  // the blank line is skipped
  EXPECT_EQ(r.lo.ctime, 420u);
  EXPECT_EQ(r.lo.time, 526u);
  EXPECT_EQ(r.genotypes, 1);
  EXPECT_EQ(r.next(), Step::kEnd);
}

TEST(Replay, SaysWhereTheSeriesLeavesTheFormat) {
  ScratchDir run;
  run.write("break.1", "0 b 80\n");
  run.write("break.2", "1 d\nzz\n");
  Replay r;
  ASSERT_TRUE(r.open(run.path(), "break.1"));
  EXPECT_EQ(r.next(), Step::kEvent);
  EXPECT_EQ(r.next(), Step::kEvent);
  EXPECT_EQ(r.next(), Step::kBad);
  EXPECT_EQ(r.error(), "bad line 2 in break.2");
  EXPECT_FALSE(r.failed());  // a bad line: the caller may read on

  run.write("short.1", "num_sp = 2  ctime = 1  time = 0\n0080--- 3\n");
  ASSERT_TRUE(r.open(run.path(), "short.1"));
  ASSERT_EQ(r.next(), Step::kHeader);
  PopulationLine p;
  EXPECT_TRUE(r.population(p));
  EXPECT_FALSE(r.population(p));
  EXPECT_EQ(r.error(), "bad line 3 in short.1");
}

// A numbered file that is there but cannot be read (a directory stands in,
// since the tests may run as root) is reported once; the replay has then
// ended, and every later step says so rather than the failure again.
TEST(Replay, EndsAtAFileItCannotRead) {
  ScratchDir run;
  run.write("break.1", "0 b 80\n");
  std::filesystem::create_directory(run.path("break.2"));
  Replay r;
  ASSERT_TRUE(r.open(run.path(), "break.1"));
  EXPECT_EQ(r.next(), Step::kEvent);
  EXPECT_EQ(r.next(), Step::kBad);
  EXPECT_EQ(r.error(), "cannot read break.2");
  EXPECT_TRUE(r.failed());
  EXPECT_EQ(r.next(), Step::kEnd);
  EXPECT_EQ(r.next(), Step::kEnd);
  EXPECT_EQ(r.error(), "cannot read break.2");
  ASSERT_TRUE(r.open(run.path(), "break.1"));
  EXPECT_FALSE(r.failed());
}

}  // namespace
}  // namespace rundata
