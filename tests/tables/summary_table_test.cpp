// The summary table: the run_info that Run Info writes, read back, is the
// counts table cut to 55 rows a window, with the windows' bounds the counts
// replay gives (but where the run ended, which run_info does not hold);
// JSON holds the numbers of the TSV; a file cut inside a block, or
// otherwise not whole, gives no table at all.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "../summary/series_text.h"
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

// The message is set before the outcome is returned, so a caller can read it after a failure too,
// when the text comes back empty. Success leaves it empty.
std::string summary_text(const SummaryValues& values, Format format, std::string* message) {
  return table_text(format, summary_shape(), [&](TableWriter& w) {
    summary::Result res = write_summary(values, w);
    *message = res.message;
    return res.outcome == summary::Outcome::kDone;
  });
}

// Uses the same shape as summary_text, so the two tables can be compared column by column.
std::string counts_text(const CountsValues& values, Format format) {
  summary::NoProgress quiet;
  return table_text(format, summary_shape(), [&](TableWriter& w) {
    return write_counts(values, quiet, w).outcome == summary::Outcome::kDone;
  });
}

// Splits at every tab and keeps empty fields, as the label column may be empty: two tabs in a row
// give an empty string between them, and n tabs give n + 1 fields.
std::vector<std::string> fields(const std::string& line) {
  std::vector<std::string> out;
  std::size_t at = 0;
  for (std::size_t tab; (tab = line.find('\t', at)) != std::string::npos; at = tab + 1) {
    out.push_back(line.substr(at, tab - at));
  }
  out.push_back(line.substr(at));
  return out;
}

// A TSV table with at most n rows of each window and all the whole-run
// rows, and the end of the last window and of the whole run left out.
std::string first_rows(const std::string& tsv, std::size_t n) {
  std::vector<std::vector<std::string>> rows;
  // Skips the header line. Each row must end in a newline, since the loop steps to the character
  // after it.
  std::size_t at = tsv.find('\n') + 1;
  while (at < tsv.size()) {
    std::size_t end = tsv.find('\n', at);
    rows.push_back(fields(tsv.substr(at, end - at)));
    at = end + 1;
  }
  std::string last_window;
  // A pass of its own, because which window is the last is known only after all rows are seen.
  // Whole-run rows do not count.
  for (const auto& r : rows) {
    last_window = r[1] == "false" ? r[0] : last_window;
  }
  std::string out;
  std::string window;
  std::size_t in_window = 0;
  // Taken by copy, since the ends are blanked below.
  for (auto r : rows) {
    // Counts rows from 1 within a window and starts over when the window number changes, so the
    // rows of a window must stand together.
    in_window = r[0] == window ? in_window + 1 : 1;
    window = r[0];
    if (r[0] == last_window || r[1] == "true") {
      // Fields 3 and 5 are the end in instructions and in millions. The starts in fields 2 and 4
      // stay, so they are still compared.
      r[3] = r[5] = "";
    }
    if (r[1] == "true" || in_window <= n) {
      for (std::size_t k = 0; k < r.size(); ++k) {
        out += (k > 0 ? "\t" : "") + r[k];
      }
      out += '\n';
    }
  }
  return out;
}

// Run Info writes its files first, then each table is made from its own source: the summary from
// the file, the counts from a replay of the run. Both go through first_rows, because the ends must
// be blanked on both sides even though the file holds no more than 55 rows a window.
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
      ASSERT_EQ(message, "");
      std::string counts = counts_text(c, Format::kTsv);
      EXPECT_EQ(first_rows(from_file, rundata::kWindowRecords),
                first_rows(counts, rundata::kWindowRecords))
          << "every " << every << (genotypes ? " genotypes" : " classes");
      if (every != 0) {
        EXPECT_GT(counts.size(), from_file.size()) << "counts go past 55 a window";
      }
    }
  }
}

// Run Info has to come first, as the summary table reads the run_info.g it writes. The counts
// table is checked in the same way, but works from the run itself.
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

// The start is sctime millions plus stime, 3 * 1000000 + 250 = 3000250, and the end is the next
// multiple of the update, 100 million. The whole-run block, with update 0, becomes window 0 and
// takes its end from the last window. The file's order min, max, end, beg is kept in the four
// count columns, and the dashes become an empty label.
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
  EXPECT_EQ(summary_text(s, Format::kCsv, &message),
            "window,whole_run,window_start,window_end,window_start_millions,window_end_millions,"
            "taxon,genome_size,label,count_min,count_max,count_end,count_start\n"
            "1,false,3000250,100000000,3.00025,100,0080---,80,,0,9,7,2\n"
            "1,false,3000250,100000000,3.00025,100,0045---,45,,1,5,5,1\n"
            "0,true,0,100000000,0,100,0080---,80,,0,9,7,0\n");
}

// The windows of a series by Run Info's rules: "number start end", in
// instructions, from the counts replay and from the run_info it writes.
struct Windows {
  std::vector<std::string> counts, summary;
};

// Collects the windows of one series twice. The replay hands them over directly; for the summary,
// Run Info must first write run_info into the same directory, and the windows are then picked out
// of the TSV.
Windows windows_of(const testing_support::ScratchDir& run, int every) {
  Windows w;
  summary::NoProgress quiet;
  CountsValues c;
  c.directory = run.path();
  c.every = every;
  EXPECT_EQ(counts_replay(c, quiet,
                          [&](const CountsWindow& win) {
                            w.counts.push_back(std::to_string(win.number) + " " +
                                               std::to_string(win.start) + " " +
                                               std::to_string(win.end));
                          })
                .outcome,
            summary::Outcome::kDone);
  EXPECT_EQ(summary::govrarun(run.path(), "break.1", every, quiet).outcome,
            summary::Outcome::kDone);
  SummaryValues s;
  s.directory = run.path();
  std::string message;
  std::string tsv = summary_text(s, Format::kTsv, &message);
  for (std::size_t at = tsv.find('\n') + 1; at < tsv.size(); at = tsv.find('\n', at) + 1) {
    std::vector<std::string> f = fields(tsv.substr(at, tsv.find('\n', at) - at));
    std::string window = f[0] + " " + f[2] + " " + f[3];
    // The table repeats the bounds on every row of a window, so only a change from the last entry
    // is added. A window without rows would leave no entry here, though the replay would still
    // report it.
    if (w.summary.empty() || w.summary.back() != window) {
      w.summary.push_back(window);
    }
  }
  return w;
}

// A window normally ends at a threshold, not at the event that passes it: the event at 100 million
// and 7 ends window 1 at 100000000. In the case with gaps, the events at 350, 360, 420 and 450
// million each end a window where they fall, while the one at 510 ends window 5 at 500000000. A
// fragment header sets the start, 420 million and 500, or ends a window early, at 20 million.
TEST(SummaryTable, WindowsRunFromThresholdToThresholdOrFragmentHeader) {
  using testing_run::series_text;
  struct Case {
    const char* what;
    std::string series;
    std::vector<std::string> counts;        // the last window and the whole run end with the run
    std::vector<std::string> summary_ends;  // where the summary table ends them
  } cases[] = {
      {"thresholds",
       series_text({{0, 0, "b 80 aaa"},
                    {50, 10, "b"},
                    {100, 7, "b 45 aab"},
                    {150, 0, "d 80 aaa"},
                    {200, 30, "b 45 aab"},
                    {250, 0, "d"}}),
       {"1 0 100000000", "2 100000000 200000000", "3 200000000 250000000", "0 0 250000000"},
       {"3 200000000 300000000", "0 0 300000000"}},
      {"gaps longer than a window: the windows open at their first events",
       series_text({{0, 0, "b 80"},
                    {350, 0, "b"},
                    {360, 0, "b"},
                    {420, 0, "b"},
                    {450, 0, "b"},
                    {510, 0, "b"}}),
       {"1 0 350000000", "2 350000000 360000000", "3 360000000 420000000", "4 420000000 450000000",
        "5 450000000 500000000", "6 500000000 510000000", "0 0 510000000"},
       {"6 500000000 600000000", "0 0 600000000"}},
      {"a series that begins with a fragment header",
       "num_sp = 2  ctime = 420  time = 500\n0080aaa 3\n0045aab 1\n" +
           series_text({{420, 600, "b 80 aaa"},
                        {480, 0, "d 45 aab"},
                        {500, 5, "b 80 aaa"},
                        {510, 0, "b 45 aab"}},
                       420'000'500),
       {"1 420000500 500000000", "2 500000000 510000000", "0 420000500 510000000"},
       {"2 500000000 600000000", "0 420000500 600000000"}},
      {"a fragment header after events",
       series_text({{0, 0, "b 80"}, {10, 0, "b"}}) +
           "num_sp = 1  ctime = 20  time = 0\n0045--- 2\n" +
           series_text({{20, 1, "b 45"}}, 20'000'000),
       {"1 0 20000000", "2 20000000 20000001", "0 0 20000001"},
       {"2 20000000 100000000", "0 0 100000000"}},
  };
  for (const Case& c : cases) {
    testing_support::ScratchDir run;
    run.write("break.1", c.series);
    Windows w = windows_of(run, 100);
    EXPECT_EQ(w.counts, c.counts) << c.what;
    std::vector<std::string> want = c.counts;
    // run_info does not hold where the run ended, so the last window and the whole run end at the
    // next multiple of 100 million after the last window's start: 200 gives 300 where the counts
    // say 250. Only these two entries are replaced, so summary_ends must hold exactly two; earlier
    // windows end where the next one starts and agree in both.
    std::copy(c.summary_ends.begin(), c.summary_ends.end(), want.end() - 2);
    EXPECT_EQ(w.summary, want) << c.what;
  }
}

// The head promises two rows, so one row followed by the end of the file or by another header is a
// cut block, named by the line of its header: 1, or 3 after the two lines of the whole-run block.
// A row beyond the promised number stands where a header is due and is a bad line. Complete window
// blocks alone are not enough, as the whole-run block must be there.
TEST(SummaryTable, AFileThatIsNotWholeGivesNoTable) {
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
  for (const Case& c : cases) {
    testing_support::ScratchDir run;
    run.write("run_info", c.text);
    SummaryValues s;
    s.directory = run.path();
    std::string message;
    // Not even the opening of a JSON list may come out, although the fault can lie after blocks
    // that read well.
    EXPECT_EQ(summary_text(s, Format::kJson, &message), "") << c.text;
    EXPECT_EQ(message, c.message) << c.text;
  }
}

// A named input wins over the genotypes flag, which is still set when older.g is asked for. The
// directory exists but is empty at the first check, so the file is what is missed; at the last one
// the directory itself is reported.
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
  EXPECT_EQ(check_summary(s).message, "directory not found");
}

}  // namespace
}  // namespace tables
