// The summary table: the run_info that Run Info writes, read back, is the
// counts table cut to 55 rows a window; JSON holds the numbers of the TSV;
// a file cut inside a block, or otherwise not whole, gives no table at all.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "rundata/run_summary.h"
#include "summary/analysis.h"
#include "support/scratch_dir.h"
#include "synthetic_run.h"
#include "table_text.h"
#include "tables/counts.h"
#include "tables/summary_table.h"

namespace tables {
namespace {

using testing_tables::table_text;

// Hands back both the table and the reason for a refusal; the message is empty on success. A false
// return keeps table_text from calling finish(), so a refused file does not end in a completed
// table.
std::string summary_text(const SummaryValues& values, Format format, std::string* message) {
  return table_text(format, summary_shape(), [&](TableWriter& w) {
    summary::Result res = write_summary(values, w);
    *message = res.message;
    return res.outcome == summary::Outcome::kDone;
  });
}

// Uses the shape of the summary table on purpose: with the same columns, the two texts can be
// compared directly.
std::string counts_text(const CountsValues& values, Format format) {
  summary::NoProgress quiet;
  return table_text(format, summary_shape(), [&](TableWriter& w) {
    return write_counts(values, quiet, w).outcome == summary::Outcome::kDone;
  });
}

// A TSV table with at most n rows of each window (the lines that share
// their first two fields); whole-run rows (update 0) all.
std::string first_rows(const std::string& tsv, std::size_t n) {
  std::string out;
  std::string group;
  std::size_t in_group = 0;
  std::size_t at = 0;
  while (at < tsv.size()) {
    // One past the newline, so a kept line brings its own line end and the next starts here. The
    // last line must end in a newline as well, or the search would not move on.
    std::size_t end = tsv.find('\n', at) + 1;
    std::string line = tsv.substr(at, end - at);
    at = end;
    // The key is window start and update: "3000250\t100\t0080---..." gives "3000250\t100". Rows of
    // a window must be adjacent, since a change of key starts the count at 1 again. The header
    // line forms a group of its own and is kept for n of 1 or more.
    std::size_t second_tab = line.find('\t', line.find('\t') + 1);
    std::string key = line.substr(0, second_tab);
    in_group = key == group ? in_group + 1 : 1;
    group = key;
    // The tab is part of the test, or an update of 10 or 100 would pass for 0.
    bool whole_run = key.ends_with("\t0");
    if (whole_run || in_group <= n) {
      out += line;
    }
  }
  return out;
}

// Compares two routes to the same numbers: govrarun writes the files and the summary table reads
// them back, while the counts table replays the births and deaths directly. Only the counts take a
// frequency, as the files already carry theirs.
TEST(SummaryTable, TheRunSummaryIsTheCountsCutTo55AWindow) {
  testing_support::ScratchDir run;
  testing_tables::write_run(run);
  for (int every : {1, 2, 0}) {
    summary::NoProgress quiet;
    ASSERT_EQ(summary::govrarun(run.path(), "break.1", every, quiet).outcome,
              summary::Outcome::kDone);
    for (bool genotypes : {false, true}) {
      SummaryValues s;
      s.directory = run.path();
      s.genotypes = genotypes;
      CountsValues c;
      c.directory = run.path();
      c.every = every;
      c.genotypes = genotypes;
      std::string message;
      std::string from_file = summary_text(s, Format::kTsv, &message);
      // Stops here on a refused file, whose reason is clearer than a mismatch of two long tables.
      ASSERT_EQ(message, "");
      std::string counts = counts_text(c, Format::kTsv);
      EXPECT_EQ(from_file, first_rows(counts, rundata::kWindowRecords))
          << "every " << every << (genotypes ? " genotypes" : " classes");
      // Shows that the cut really took something away; otherwise short windows would pass the
      // comparison untested. Whole-run rows are not cut, so a frequency of 0 is not held to this.
      if (every != 0) {
        EXPECT_GT(counts.size(), from_file.size()) << "counts go past 55 a window";
      }
    }
  }
}

// Flattens the JSON through the shape and compares it with the TSV, for the genotypes of
// run_info.g and for a counts replay by classes. A refused file cannot slip through as two empty
// texts, since parsing an empty JSON text throws.
TEST(SummaryTable, JsonHoldsTheNumbersOfTheTsv) {
  testing_support::ScratchDir run;
  testing_tables::write_run(run);
  summary::NoProgress quiet;
  ASSERT_EQ(summary::govrarun(run.path(), "break.1", 1, quiet).outcome, summary::Outcome::kDone);
  SummaryValues s;
  s.directory = run.path();
  s.genotypes = true;
  std::string message;
  EXPECT_EQ(testing_tables::json_as_tsv(summary_text(s, Format::kJson, &message), summary_shape()),
            summary_text(s, Format::kTsv, &message));
  CountsValues c;
  c.directory = run.path();
  c.every = 1;
  EXPECT_EQ(testing_tables::json_as_tsv(counts_text(c, Format::kJson), summary_shape()),
            counts_text(c, Format::kTsv));
}

TEST(SummaryTable, ASmallFileReadsAsTheIssueShowsIt) {
  testing_support::ScratchDir run;
  run.write("run_info",
            "num_sp = 2  sctime = 3  stime = 250  update = 100\n"
            "classes\tmin\tmax\tend\tbeg\n"
            "0080---\t0\t9\t7\t2\n"
            "0045---\t1\t5\t5\t1\n"
            "num_sp = 1  sctime = 0  stime = 0  update = 0\n"
            "classes\tmin\tmax\tend\tbeg\n"
            "0080---\t0\t9\t7\t0\n");
  SummaryValues s;
  s.directory = run.path();
  std::string message;
  // The window starts at 3 * 1000000 + 250 = 3000250. Size and label are split from the class, so
  // 0080--- gives 80 and an empty label, while the class column keeps the padded form.
  EXPECT_EQ(summary_text(s, Format::kCsv, &message),
            "window_start,update,class,size,label,min,max,end,beg\n"
            "3000250,100,0080---,80,,0,9,7,2\n"
            "3000250,100,0045---,45,,1,5,5,1\n"
            "0,0,0080---,80,,0,9,7,0\n");
}

TEST(SummaryTable, AFileThatIsNotWholeGivesNoTable) {
  // Promises two rows, so one row after it is a cut block, even when another header follows in
  // place of the second.
  const std::string head =
      "num_sp = 2  sctime = 0  stime = 0  update = 100\nclasses\tmin\tmax\tend\tbeg\n";
  const std::string whole = "num_sp = 1  sctime = 0  stime = 0  update = 0\n0080aaa\t0\t9\t7\t0\n";
  struct Case {
    std::string text;
    const char* message;
  } cases[] = {
      {head + "0080aaa\t0\t9\t7\t2\n", "run_info cut inside the block at line 1"},
      {whole + head + "0080aaa\t0\t9\t7\t2\n", "run_info cut inside the block at line 3"},
      {head + "0080aaa\t0\t9\t7\t2\n" + whole, "run_info cut inside the block at line 1"},
      {whole + "0045aaa\t0\t1\t1\t0\n", "bad line 3 in run_info"},
      {head + "0080aaa\t0\t9\t7\t2\n0045aaa\t0\t9\t7\t2\n", "run_info has no whole-run block"},
      {"", "run_info has no whole-run block"},
  };
  // The fifth case has both promised rows but an update of 100, and the last is empty: each is
  // refused for want of a block with update 0, not for a cut.
  for (const Case& c : cases) {
    testing_support::ScratchDir run;
    run.write("run_info", c.text);
    SummaryValues s;
    s.directory = run.path();
    std::string message;
    // An earlier good block must not leak out either: the text has to be empty, without even the
    // start of a JSON document.
    EXPECT_EQ(summary_text(s, Format::kJson, &message), "") << c.text;
    EXPECT_EQ(message, c.message) << c.text;
  }
}

// A file named in input wins over the genotypes flag, and summary_input only picks the name, so
// none of the files need exist.
TEST(SummaryTable, TheFileIsRunInfoRunInfoGOrTheOneNamed) {
  testing_support::ScratchDir run;
  SummaryValues s;
  s.directory = run.path();
  EXPECT_EQ(summary_input(s), "run_info");
  EXPECT_EQ(check_summary(s).message, "file not found");
  s.genotypes = true;
  EXPECT_EQ(summary_input(s), "run_info.g");
  s.input = "older.g";
  EXPECT_EQ(summary_input(s), "older.g");
  s.directory = run.path() + "/nowhere";
  // older.g is missing too, but the directory is checked first and gives the message.
  EXPECT_EQ(check_summary(s).message, "directory not found");
}

}  // namespace
}  // namespace tables
