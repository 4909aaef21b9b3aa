// The statistics of the comparison figures, worked by hand on tiny runs:
// the mean and Student's 95% interval of each time, the span every run
// covers, values between a run's own points; and the metrics' names.
#include <gtest/gtest.h>

#include <cmath>

#include "plots/compare_data.h"
#include "support/scratch_dir.h"

namespace {

using plots::CompareData;
using plots::CompareRun;

CompareRun run(const char* name,
               const char* group,
               std::vector<double> times,
               std::vector<double> values) {
  return {name, group, std::move(times), std::move(values), false};
}

TEST(CompareBands, MeanAndStudentsIntervalPerGroupOnTheTimesAllRunsHave) {
  CompareData data;
  data.runs = {run("a1", "a", {0, 10, 20}, {1, 3, 5}), run("a2", "a", {0, 10, 20}, {3, 5, 9}),
               run("b1", "b", {0, 10, 20}, {2, 2, 2})};
  std::string note;
  auto bands = plots::compare_bands(data, note);
  EXPECT_EQ(note, "");
  ASSERT_EQ(bands.size(), 2u);
  EXPECT_EQ(bands[0].group, "a");
  EXPECT_EQ(bands[0].runs, 2);
  EXPECT_EQ(bands[0].mean, (std::vector<double>{2, 4, 7}));
  // Two runs: sd = |x1 - x2| / sqrt(2), half-width t(1) sd / sqrt(2) = 12.706 |x1 - x2| / 2.
  EXPECT_NEAR(bands[0].hi[0], 2 + 12.706, 1e-9);
  EXPECT_NEAR(bands[0].lo[2], 7 - 12.706 * 2, 1e-9);
  // One run: no interval.
  EXPECT_EQ(bands[1].lo, bands[1].hi);
  EXPECT_EQ(bands[1].mean, (std::vector<double>{2, 2, 2}));
}

TEST(CompareBands, RunsOfDifferentWindowsAreComparedWhereAllHaveTimesAndThatIsSaid) {
  CompareData data;
  data.runs = {run("a1", "a", {0, 10, 20, 30}, {0, 10, 20, 30}),
               run("a2", "a", {5, 15, 25}, {10, 10, 10})};
  std::string note;
  auto bands = plots::compare_bands(data, note);
  EXPECT_EQ(note,
            "the runs' windows differ: the bands cover 5 to 25 million, the times all runs have");
  ASSERT_EQ(bands.size(), 1u);
  EXPECT_EQ(bands[0].times, (std::vector<double>{5, 10, 15, 20, 25}));
  // a1 between its points at 5 (5), a2 between its at 10 (10): mean 7.5.
  EXPECT_DOUBLE_EQ(bands[0].mean[0], 7.5);
  EXPECT_DOUBLE_EQ(bands[0].mean[1], 10);

  data.runs[1] = run("a2", "a", {40, 50}, {1, 1});
  EXPECT_TRUE(plots::compare_bands(data, note).empty());
  EXPECT_EQ(note, "the runs share no stretch of time: no band can be drawn");
}

TEST(CompareMetric, NamesAndStudentsT) {
  EXPECT_EQ(plots::compare_metric_named("abundance:0080aaa")->name, "0080aaa");
  EXPECT_EQ(plots::compare_metric_named("diversity:GenoDiv")->kind,
            plots::CompareMetric::Kind::kDiversity);
  EXPECT_EQ(plots::compare_metric_named("pd")->kind, plots::CompareMetric::Kind::kPd);
  for (const char* bad : {"abundance:", "living:x", "PD", ""}) {
    EXPECT_FALSE(plots::compare_metric_named(bad)) << bad;
  }
  EXPECT_EQ(plots::student_t975(1), 0);
  EXPECT_DOUBLE_EQ(plots::student_t975(2), 12.706);
  EXPECT_DOUBLE_EQ(plots::student_t975(31), 2.042);
  EXPECT_DOUBLE_EQ(plots::student_t975(100), 1.96);
}

// A merged counts table of two runs of one treatment, as the counts command
// writes it: a window's rows, then the whole run's, which are not drawn.
constexpr const char* kCounts =
    "run\ttreatment\twindow\twhole_run\twindow_end\ttaxon\tcount_end\n"
    "r1\ta\t1\tfalse\t1000000\t0080aaa\t5\n"
    "r1\ta\t1\tfalse\t1000000\t0045aab\t2\n"
    "r1\ta\t2\tfalse\t2000000\t0045aab\t4\n"
    "r1\ta\t0\ttrue\t2000000\t0080aaa\t9\n"
    "r2\ta\t1\tfalse\t1000000\t0080aaa\t7\n";

TEST(ComparePlotData, TakesEachRunsPointsFromATableOfManyRuns) {
  testing_support::ScratchDir dir;
  dir.write("counts.tsv", kCounts);
  plots::CompareValues values;
  values.sources = {dir.path("counts.tsv")};
  values.metric = *plots::compare_metric_named("abundance:0080aaa");
  values.by = "treatment";
  CompareData data;
  ASSERT_EQ(plots::compare_plot_data(values, data), "");
  ASSERT_EQ(data.runs.size(), 2u);
  EXPECT_EQ(data.runs[0].name, "r1");
  EXPECT_EQ(data.runs[0].group, "a");
  // r1 lacks the class in its second window: 0 there.
  EXPECT_EQ(data.runs[0].times, (std::vector<double>{1, 2}));
  EXPECT_EQ(data.runs[0].values, (std::vector<double>{5, 0}));
  EXPECT_EQ(data.runs[1].values, (std::vector<double>{7}));

  values.metric = *plots::compare_metric_named("living");
  ASSERT_EQ(plots::compare_plot_data(values, data = {}), "");
  EXPECT_EQ(data.runs[0].values, (std::vector<double>{7, 4}));

  values.metric = *plots::compare_metric_named("abundance:0045aab");
  EXPECT_EQ(plots::compare_plot_data(values, data = {}),
            "no class 0045aab in run r2: the runs have no class in common");
  values.by = "seed";
  EXPECT_EQ(plots::compare_plot_data(values, data = {}),
            dir.path("counts.tsv") + " has no column seed: --by names a tag of the tables");
  values.by.clear();
  values.metric = *plots::compare_metric_named("pd");
  EXPECT_EQ(
      plots::compare_plot_data(values, data = {}),
      dir.path("counts.tsv") + " has no column pd: pd is in the tables of phylogeny --metrics");
}

}  // namespace
