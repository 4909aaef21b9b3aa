// The counts replay against the run summaries of the same run: laid out as
// run_info blocks (the first 55 rows of a window, all of the whole run) its
// windows are run_info and run_info.g byte for byte, for several window
// lengths, with and without genotypes; past 55 it goes on by the same order.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "rundata/run_summary.h"
#include "summary/analysis.h"
#include "support/scratch_dir.h"
#include "synthetic_run.h"
#include "tables/counts.h"

namespace tables {
namespace {

// The windows of a counts replay as run_info would hold them.
std::string as_run_summary(const CountsValues& values, std::size_t& most_rows) {
  // The buffer and its length are final only once the stream is closed, so the text is copied out
  // after fclose, and buf, which open_memstream allocates, is released with free.
  char* buf = nullptr;
  std::size_t len = 0;
  std::FILE* f = open_memstream(&buf, &len);
  summary::NoProgress quiet;
  most_rows = 0;
  summary::Result res = counts_replay(values, quiet, [&](const CountsWindow& w) {
    std::size_t n = w.rows.size();
    most_rows = std::max(most_rows, n);
    // An update of 0 marks the whole run, which keeps all its rows. Other windows are cut to 55
    // here, after most_rows has taken the uncut count.
    if (w.update != 0 && n > rundata::kWindowRecords) {
      n = rundata::kWindowRecords;
    }
    rundata::write_block_header(f, static_cast<int>(n), w.sctime, w.stime, w.update);
    for (std::size_t k = 0; k < n; ++k) {
      const CountRow& r = w.rows[k];
      EXPECT_GT(r.max, 0);
      std::string name = class_name(r.size, r.label);
      // The size is its own argument, so the four size digits at the front of the name are
      // skipped: 0080aaa leaves aaa. This holds for sizes of up to four digits.
      rundata::write_record(f, r.size, name.c_str() + 4, r.min, r.max, r.end, r.beg);
    }
    // True only after a cut: the last row written is held against the first one dropped.
    if (n < w.rows.size()) {
      EXPECT_GE(w.rows[n - 1].max, w.rows[n].max) << "rows past 55 keep the order";
    }
  });
  EXPECT_EQ(res.outcome, summary::Outcome::kDone) << res.message;
  std::fclose(f);
  std::string text(buf, len);
  std::free(buf);
  return text;
}

// Run Info runs again for each window length, and one run of it writes both files, so the two
// genotype passes share it.
TEST(Counts, FirstRowsOfEveryWindowAreTheRunSummary) {
  testing_support::ScratchDir run;
  testing_tables::write_run(run);
  for (long every : {1L, 2L, 0L, 100L}) {
    summary::NoProgress quiet;
    ASSERT_EQ(summary::govrarun(run.path(), "break.1", static_cast<int>(every), quiet).outcome,
              summary::Outcome::kDone);
    for (bool genotypes : {false, true}) {
      CountsValues values;
      values.directory = run.path();
      values.every = every;
      values.genotypes = genotypes;
      std::size_t most_rows = 0;
      EXPECT_EQ(as_run_summary(values, most_rows),
                run.read(genotypes ? rundata::kRunInfoGName : rundata::kRunInfoName))
          << "every " << every << (genotypes ? " genotypes" : " classes");
      EXPECT_GT(most_rows, std::size_t{rundata::kWindowRecords});
    }
  }
}

// Labels count from 1 in base 26: 1 is aaa and 26 * 26 * 26 = 17576 is zzz, while 0 shows as
// dashes. Sizes are padded to four digits, and a fifth digit is kept.
TEST(Counts, Names) {
  EXPECT_EQ(class_name(80, 1), "0080aaa");
  EXPECT_EQ(class_name(80, 0), "0080---");
  EXPECT_EQ(class_name(12345, 17576), "12345zzz");
}

// Each step mends what the one before was refused for, so one cause at a time is left. An empty
// message means accepted, as for a frequency of 0.
TEST(Counts, RefusesWhatTheRunInfoFormRefuses) {
  testing_support::ScratchDir run;
  run.write("break.1", "0 b 80 aaa\n");
  CountsValues values;
  values.directory = run.path() + "/nowhere";
  EXPECT_EQ(check_counts(values).message, "directory not found");
  values.directory = run.path();
  values.input = "break.9";
  EXPECT_EQ(check_counts(values).message, "file not found");
  values.input = "break.1";
  values.every = -1;
  EXPECT_EQ(check_counts(values).message, "negative update frequency");
  values.every = 0;
  EXPECT_EQ(check_counts(values).message, "");
}

// The counter runs over both replays and must still be 0 at the end: each one fails before a
// window is handed out.
TEST(Counts, ADeathWithoutANodeIsFatalAndABadLineNamed) {
  testing_support::ScratchDir run;
  summary::NoProgress quiet;
  CountsValues values;
  values.directory = run.path();
  int windows = 0;
  auto count = [&](const CountsWindow&) { ++windows; };
  run.write("break.1", "0 b 80 aaa\n0 d 45 aaa\n");
  summary::Result res = counts_replay(values, quiet, count);
  EXPECT_EQ(res.outcome, summary::Outcome::kFatal);
  EXPECT_EQ(res.message, "new node is a death, exiting");
  run.write("break.1", "0 b 80 aaa\nzz b 80 aaa\n");
  res = counts_replay(values, quiet, count);
  EXPECT_EQ(res.outcome, summary::Outcome::kBadInput);
  EXPECT_EQ(res.message, "bad line 2 in break.1");
  EXPECT_EQ(windows, 0);
}

}  // namespace
}  // namespace tables
