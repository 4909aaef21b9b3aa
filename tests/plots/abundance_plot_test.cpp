// The numbers of the abundance figure against `quorin counts` on the same
// run: with --every N the counts of the same windows, and without it the
// counts of the step length the figure chose, so merging windows of one
// million gives what a replay in longer windows gives.
#include "plots/abundance_plot.h"
#include "plots/window_ends.h"

#include <gtest/gtest.h>

#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "cli/subcommands.h"
#include "support/scratch_dir.h"

namespace plots {
namespace {

using testing_support::ScratchDir;

// Runs a subcommand in this process as if from a shell. args is taken by value because argv points
// into its strings, which must outlive the call; the closing null follows the convention for main
// and is not counted in argc. Stderr is captured and shown only if the status is not 0.
int run(int (*command)(int, char**), std::vector<std::string> args) {
  std::vector<char*> argv;
  for (std::string& a : args) {
    argv.push_back(a.data());
  }
  argv.push_back(nullptr);
  testing::internal::CaptureStderr();
  int status = command(static_cast<int>(args.size()), argv.data());
  std::string err = testing::internal::GetCapturedStderr();
  EXPECT_EQ(status, 0) << err;
  return status;
}

// One window of a counts table.
struct CountsWindow {
  double start = 0;  // millions
  double stop = 0;   // its end, millions
  std::map<std::string, double> end;
  std::map<std::string, double> beg;
  // The maps sort by name, so the order of the rows has to be kept apart; it decides which classes
  // are the top ones.
  std::vector<std::string> order;  // classes as listed
};

// The windows of `quorin counts` (TSV), the whole run last.
std::vector<CountsWindow> counts_table(const std::string& tsv) {
  std::vector<CountsWindow> windows;
  std::istringstream in(tsv);
  std::string line;
  std::getline(in, line);  // the column names
  std::string last_key;
  while (std::getline(in, line)) {
    std::vector<std::string> f;
    std::stringstream cells(line);
    for (std::string cell; std::getline(cells, cell, '\t');) {
      f.push_back(cell);
    }
    // getline gives no cell after a final tab, so a row may come out short; padding it keeps index
    // 12 inside the vector.
    f.resize(13);
    // Consecutive rows with the same first cell belong to one window, and a change of that cell
    // starts the next.
    if (windows.empty() || f[0] != last_key) {
      windows.push_back({std::stod(f[4]), std::stod(f[5]), {}, {}, {}});
      last_key = f[0];
    }
    windows.back().end[f[6]] = std::stod(f[f[1] == "true" ? 10 : 11]);  // the whole run: max
    windows.back().beg[f[6]] = std::stod(f[12]);
    windows.back().order.push_back(f[6]);
  }
  return windows;
}

// Checks the figure against a counts table. The last entry, the whole run, gives the top names in
// order, and the entries before it give the points. Classes outside the top are added up and
// compared with other.
void expect_same_numbers(const AbundanceData& data,
                         const std::vector<CountsWindow>& table,
                         int top) {
  // One window and the whole run are the least that can be compared, as windows[0] is read below.
  ASSERT_GE(table.size(), 2u);
  const CountsWindow& whole = table.back();
  std::vector<CountsWindow> windows(table.begin(), table.end() - 1);
  std::vector<std::string> names(
      whole.order.begin(), whole.order.begin() + std::min<std::size_t>(top, whole.order.size()));
  ASSERT_EQ(data.names, names);
  // Points are the edges of the windows, so three windows make four points.
  ASSERT_EQ(data.times.size(), windows.size() + 1);
  for (std::size_t i = 0; i <= windows.size(); ++i) {
    SCOPED_TRACE(testing::Message() << "point " << i);
    // The first point is the first window's start; each later one a window's end.
    const std::map<std::string, double>& counts = i == 0 ? windows[0].beg : windows[i - 1].end;
    EXPECT_EQ(data.times[i], i == 0 ? windows[0].start : windows[i - 1].stop);
    double other = 0;
    for (const auto& [name, count] : counts) {
      auto shown = std::find(names.begin(), names.end(), name);
      if (shown == names.end()) {
        other += count;
      } else {
        EXPECT_EQ(data.counts[shown - names.begin()][i], count) << name;
      }
    }
    EXPECT_EQ(data.other[i], other);
    // A class with no row in this window is skipped by the loop above, yet the figure must still
    // hold a 0 for it at this point.
    for (std::size_t k = 0; k < names.size(); ++k) {
      if (counts.count(names[k]) == 0) {
        EXPECT_EQ(data.counts[k][i], 0) << names[k];
      }
    }
  }
}

class AbundancePlot : public testing::Test {
 protected:
  static void SetUpTestSuite() {
    // Built once and shared by the tests of the suite, which only read it; what a test writes goes
    // to its own scratch_.
    demo_ = new ScratchDir;
    // 539 million instructions: more than 500 steps of a million.
    run(cli::demo_main, {"demo", demo_->path(), "--events", "330000"});
  }
  static void TearDownTestSuite() {
    delete demo_;
    demo_ = nullptr;
  }
  static std::string rd() { return demo_->path() + "/ovrana/rd"; }

  // Runs the counts command on the demo run and reads its table back. A further call in the same
  // test writes to the same counts.tsv.
  std::vector<CountsWindow> counts(long every, bool genotypes) {
    std::vector<std::string> args = {"counts", "--every", std::to_string(every), "--output",
                                     scratch_.path("counts.tsv")};
    if (genotypes) {
      args.push_back("--genotypes");
    }
    args.push_back(rd());
    run(cli::counts_main, args);
    return counts_table(scratch_.read("counts.tsv"));
  }

  static ScratchDir* demo_;
  ScratchDir scratch_;
};
ScratchDir* AbundancePlot::demo_ = nullptr;

TEST_F(AbundancePlot, TheNumbersAreThoseOfCountsForTheSameWindows) {
  struct Case {
    long every;  // 0: the figure's own choice
    bool genotypes;
    int top;
  } cases[] = {{25, false, 3}, {0, false, 12}, {0, true, 5}, {60, true, 12}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "every " << c.every << " genotypes " << c.genotypes);
    AbundanceValues values;
    values.counts.directory = rd();
    values.counts.every = c.every;
    values.counts.genotypes = c.genotypes;
    values.top = c.top;
    summary::NoProgress quiet;
    AbundanceData data;
    ASSERT_EQ(abundance_plot_data(values, quiet, data).outcome, summary::Outcome::kDone);
    EXPECT_EQ(data.every, c.every != 0 ? c.every : 2);  // 539 million in steps of 2
    // Counts is given the step the figure reports, not c.every, so a case with 0 is compared over
    // the windows the figure chose for itself.
    expect_same_numbers(data, counts(data.every, c.genotypes), c.top);
  }
}

TEST(AbundancePlotAlive, ClassesThatStayAliveGiveTheNumbersOfCounts) {
  // One class born per window of 100 million, every one staying alive: the
  // figure keeps its rows only, and they are still those of counts.
  ScratchDir dir;
  std::string lines = "0 b 1 aaa\n";
  for (int size = 2; size <= 700; ++size) {
    // The label is k written in base 26 with the letters a to z, so no two sizes share one: size 2
    // gives "aab", size 28 gives "abb" and size 700 gives "bax". The first line already took
    // "aaa".
    const int k = size - 1;
    lines += "5f5e100 " + std::to_string(size) + " " + std::string(1, char('a' + k / 676)) +
             char('a' + k / 26 % 26) + char('a' + k % 26) + "\n";
  }
  dir.write("break.1", lines);
  for (bool genotypes : {false, true}) {
    SCOPED_TRACE(testing::Message() << "genotypes " << genotypes);
    AbundanceValues values;
    values.counts.directory = dir.path();
    values.counts.every = 0;
    values.counts.genotypes = genotypes;
    summary::NoProgress quiet;
    AbundanceData data;
    ASSERT_EQ(abundance_plot_data(values, quiet, data).outcome, summary::Outcome::kDone);
    EXPECT_EQ(data.every, 200);  // 69,800 million in steps of 200
    // As the figure chose its own step, counts has to be told it to cut the run into the same
    // windows.
    std::vector<std::string> args = {"counts", "--every", std::to_string(data.every), "--output",
                                     dir.path("counts.tsv")};
    if (genotypes) {
      args.push_back("--genotypes");
    }
    args.push_back(dir.path());
    run(cli::counts_main, args);
    expect_same_numbers(data, counts_table(dir.read("counts.tsv")), values.top);
  }
}

// Two ways to the same points: replay_window_ends goes through the counts replay and
// replay_genotype_ends through the tracker. Both get the same values, once with the step left to
// them and once with 25.
TEST_F(AbundancePlot, TheTrackerGivesTheGenotypesPointsOfTheCountsReplay) {
  for (long every : {0L, 25L}) {
    SCOPED_TRACE(testing::Message() << "every " << every);
    tables::CountsValues values;
    values.directory = rd();
    values.every = every;
    values.genotypes = true;
    summary::NoProgress quiet;
    WindowEnds counted;
    WindowEnds tracked;
    ASSERT_EQ(replay_window_ends(values, quiet, counted).outcome, summary::Outcome::kDone);
    ASSERT_EQ(replay_genotype_ends(values, quiet, tracked).outcome, summary::Outcome::kDone);
    EXPECT_EQ(tracked.every, counted.every);
    ASSERT_EQ(tracked.times.size(), counted.times.size());
    for (std::size_t t = 0; t < counted.times.size(); ++t) {
      SCOPED_TRACE(testing::Message() << "point " << t);
      // The time of the last point is left out of the comparison, but its genotypes are still
      // compared.
      if (t + 1 < counted.times.size()) {
        EXPECT_DOUBLE_EQ(tracked.times[t], counted.times[t]);
      }
      // The same genotypes above 0, whatever the order.
      std::map<std::pair<int, int>, int> a;
      // Keyed by size and label, so the order of the rows does not matter. Rows with a count of 0
      // are dropped from the counted side only; one on the tracked side would make the maps
      // differ.
      std::map<std::pair<int, int>, int> b;
      for (const ClassCount& r : counted.at(t)) {
        if (r.count > 0) {
          a[{r.size, r.label}] = r.count;
        }
      }
      for (const ClassCount& r : tracked.at(t)) {
        b[{r.size, r.label}] = r.count;
      }
      EXPECT_EQ(a, b);
    }
    ASSERT_EQ(tracked.peaks.size(), counted.peaks.size());
    for (std::size_t i = 0; i < counted.peaks.size(); ++i) {
      // Only the heights of the peaks are compared, place by place, so genotypes with equal peaks
      // may come in either order.
      EXPECT_EQ(tracked.peaks[i].count, counted.peaks[i].count) << i;
    }
  }
}

TEST(WindowEndsDefaultStep, AboutFiveHundredStepsOfANiceLength) {
  struct Case {
    long millions, every;
  } cases[] = {{39, 1}, {500, 1}, {539, 2}, {21166, 50}, {1, 1}};
  // 500 million still fits 500 steps of 1, while 539 million needs steps of 2, about 270 of them.
  // For 21166 million, 500 steps would be about 42 long, and the expected 50 gives about 423.
  for (const Case& c : cases) {
    EXPECT_EQ(default_step(c.millions), c.every) << c.millions;
  }
}

}  // namespace
}  // namespace plots
