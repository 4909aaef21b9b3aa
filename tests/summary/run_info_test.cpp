// The Run Info replay on small series worked out by hand: window blocks at
// the thresholds and after gaps, fragment headers, runs without labels, and
// what is left on disk when the replay fails.
#include <gtest/gtest.h>
#include <sched.h>

#include <cstdio>
#include <filesystem>
#include <random>
#include <string>
#include <vector>

#include "rundata/batch_replay.h"
#include "series_text.h"
#include "summary/analysis.h"
#include "summary/messages.h"
#include "summary/values.h"
#include "support/scratch_dir.h"

namespace summary {
namespace {

using testing_run::At;
using testing_run::series_text;
using testing_support::ScratchDir;

constexpr const char* kColumns = "classes\tmin\tmax\tend\tbeg\n";

// Records what a replay reports.
class RecordingProgress : public Progress {
 public:
  void show_time(std::uint32_t ctime, std::uint32_t time) override {
    times.push_back(std::to_string(ctime) + "," + std::to_string(time));
  }
  void show_memory() override { ++memory_reports; }
  std::vector<std::string> times;
  int memory_reports = 0;
};

Result replay(const ScratchDir& run, int update, const char* infile = "break.1") {
  NoProgress none;
  return govrarun(run.path(), infile, update, none);
}

// The "sctime = S  stime = T  update = U" parts of a file's headers.
std::vector<std::string> headers(const std::string& text) {
  std::vector<std::string> out;
  for (std::size_t at = text.find("num_sp"); at != std::string::npos;
       at = text.find("num_sp", at + 1)) {
    std::size_t from = text.find("sctime", at);
    out.push_back(text.substr(from, text.find('\n', at) - from));
  }
  return out;
}

TEST(RunInfo, WritesAWindowBlockAtEveryThresholdThenTheWholeRun) {
  ScratchDir run;
  run.write(
      "break.1",
      series_text({{0, 0, "b 80 aaa"}, {50, 10, "b"}, {100, 7, "b 45 aab"}, {150, 0, "d 80 aaa"}}));
  run.write("break.2", series_text({{200, 30, "b 45 aab"}, {250, 0, "d"}}, 150'000'000));
  RecordingProgress progress;
  Result res = govrarun(run.path(), "break.1", 100, progress);
  ASSERT_EQ(res.outcome, Outcome::kDone) << res.message;
  EXPECT_EQ(res.events, 6u);
  EXPECT_EQ(res.genotypes, 1);
  EXPECT_EQ(progress.times, std::vector<std::string>{"0,0"});
  EXPECT_GE(progress.memory_reports, 4);  // two nodes per tree, then every block
  EXPECT_EQ(run.read("run_info"), std::string("num_sp = 1  sctime = 0  stime = 0  update = 100\n") +
                                      kColumns +
                                      "0080---\t0\t2\t2\t0\n"
                                      "num_sp = 2  sctime = 100  stime = 7  update = 100\n" +
                                      kColumns +
                                      "0080---\t0\t2\t1\t2\n0045---\t0\t1\t1\t0\n"
                                      "num_sp = 2  sctime = 200  stime = 30  update = 100\n" +
                                      kColumns +
                                      "0045---\t0\t2\t1\t1\n0080---\t0\t1\t1\t1\n"
                                      "num_sp = 2  sctime = 0  stime = 0  update = 0\n" +
                                      kColumns + "0045---\t0\t2\t1\t0\n0080---\t0\t2\t1\t0\n");
  EXPECT_EQ(run.read("run_info.g"),
            std::string("num_sp = 1  sctime = 0  stime = 0  update = 100\n") + kColumns +
                "0080aaa\t0\t2\t2\t0\n"
                "num_sp = 2  sctime = 100  stime = 7  update = 100\n" +
                kColumns +
                "0080aaa\t0\t2\t1\t2\n0045aab\t0\t1\t1\t0\n"
                "num_sp = 2  sctime = 200  stime = 30  update = 100\n" +
                kColumns +
                "0045aab\t0\t2\t1\t1\n0080aaa\t0\t1\t1\t1\n"
                "num_sp = 2  sctime = 0  stime = 0  update = 0\n" +
                kColumns + "0045aab\t0\t2\t1\t0\n0080aaa\t0\t2\t1\t0\n");
  EXPECT_EQ(run.entries(), 4);  // nothing else left behind
}

TEST(RunInfo, AGapGivesOneBlockAndTheThresholdLags) {
  ScratchDir run;
  run.write("break.1", series_text({{0, 0, "b 80"}, {350, 0, "b"}, {360, 0, "b"}, {420, 0, "b"}}));
  ASSERT_EQ(replay(run, 100).outcome, Outcome::kDone);
  EXPECT_EQ(headers(run.read("run_info")),
            (std::vector<std::string>{
                "sctime = 0  stime = 0  update = 100", "sctime = 350  stime = 0  update = 100",
                "sctime = 360  stime = 0  update = 100", "sctime = 420  stime = 0  update = 100",
                "sctime = 0  stime = 0  update = 0"}));
}

TEST(RunInfo, ASeriesThatBeginsWithAFragmentHeader) {
  ScratchDir run;
  std::string text = "num_sp = 2  ctime = 420  time = 500\n0080aaa 3\n0045aab 1\n";
  text += series_text(
      {{420, 600, "b 80 aaa"}, {480, 0, "d 45 aab"}, {500, 5, "b 80 aaa"}, {510, 0, "b 45 aab"}},
      420'000'500);
  run.write("fragment.run", text);
  ASSERT_EQ(replay(run, 100, "fragment.run").outcome, Outcome::kDone);
  EXPECT_EQ(run.read("run_info"),
            std::string("num_sp = 2  sctime = 420  stime = 500  update = 100\n") + kColumns +
                "0080---\t0\t4\t4\t3\n0045---\t0\t1\t0\t1\n"
                "num_sp = 2  sctime = 500  stime = 5  update = 100\n" +
                kColumns +
                "0080---\t0\t5\t5\t4\n0045---\t0\t1\t1\t0\n"
                "num_sp = 2  sctime = 420  stime = 500  update = 0\n" +
                kColumns + "0080---\t0\t5\t5\t3\n0045---\t0\t1\t1\t1\n");

  ASSERT_EQ(replay(run, 0, "fragment.run").outcome, Outcome::kDone);
  EXPECT_EQ(headers(run.read("run_info")),
            std::vector<std::string>{"sctime = 420  stime = 500  update = 0"});
  EXPECT_EQ(headers(run.read("run_info.g")),
            std::vector<std::string>{"sctime = 420  stime = 500  update = 0"});
}

TEST(RunInfo, AHeaderAfterEventsClosesTheWindowAndZeroesTheCounts) {
  ScratchDir run;
  std::string text = series_text({{0, 0, "b 80"}, {10, 0, "b"}});
  text += "num_sp = 1  ctime = 20  time = 0\n0045--- 2\n";
  text += series_text({{20, 1, "b 45"}}, 20'000'000);
  run.write("break.1", text);
  ASSERT_EQ(replay(run, 100).outcome, Outcome::kDone);
  EXPECT_EQ(run.read("run_info"), std::string("num_sp = 1  sctime = 0  stime = 0  update = 100\n") +
                                      kColumns +
                                      "0080---\t0\t2\t2\t0\n"
                                      "num_sp = 1  sctime = 20  stime = 0  update = 100\n" +
                                      kColumns +
                                      "0045---\t0\t3\t3\t2\n"
                                      "num_sp = 2  sctime = 0  stime = 0  update = 0\n" +
                                      kColumns + "0045---\t0\t3\t3\t2\n0080---\t0\t2\t0\t0\n");
}

TEST(RunInfo, WindowsGoOnPastThe16BitThreshold) {
  ScratchDir run;
  std::string text = "num_sp = 1  ctime = 32700  time = 0\n0080--- 2\n";
  text += series_text({{32750, 0, "b 80"}, {32800, 0, "d"}, {32900, 0, "b"}}, 32'700'000'000);
  run.write("break.1", text);
  ASSERT_EQ(replay(run, 100).outcome, Outcome::kDone);
  EXPECT_EQ(
      headers(run.read("run_info")),
      (std::vector<std::string>{
          "sctime = 32700  stime = 0  update = 100", "sctime = 32750  stime = 0  update = 100",
          "sctime = 32800  stime = 0  update = 100", "sctime = 32900  stime = 0  update = 100",
          "sctime = 32700  stime = 0  update = 0"}));
}

TEST(RunInfo, ARunWithoutLabelsLeavesNoGenotypeFile) {
  ScratchDir run;
  run.write("break.1", series_text({{0, 0, "b 80"}, {0, 5, "b 45"}}));
  run.write("run_info.g", "an old genotype summary\n");
  Result res = replay(run, 100);
  ASSERT_EQ(res.outcome, Outcome::kDone);
  EXPECT_EQ(res.genotypes, 0);
  EXPECT_TRUE(res.written[1].empty());
  EXPECT_TRUE(run.exists("run_info"));
  EXPECT_FALSE(run.exists("run_info.g"));
}

TEST(RunInfo, ShowsTheTimeOfEveryHundredthEvent) {
  ScratchDir run;
  std::vector<At> events{{0, 0, "b 80"}};
  for (std::uint32_t i = 1; i < 250; ++i) {
    events.push_back({0, i, "b"});
  }
  run.write("break.1", series_text(events));
  RecordingProgress progress;
  ASSERT_EQ(govrarun(run.path(), "break.1", 100, progress).outcome, Outcome::kDone);
  EXPECT_EQ(progress.times, (std::vector<std::string>{"0,0", "0,100", "0,200"}));
}

TEST(RunInfo, AFailedReplayLeavesTheOldSummariesAsTheyWere) {
  struct Case {
    const char* series;
    Outcome outcome;
    const char* message;
  };
  const Case cases[] = {
      {"0 b 80 aaa\n5 d 45\n", Outcome::kFatal, kNewNodeDeath},
      {"0 b 80 aaa\n5 q!\n", Outcome::kBadInput, "bad line 2 in break.1"},
      {"num_sp = 2  ctime = 1  time = 0\n0080aaa 1\n", Outcome::kBadInput, "bad line 3 in break.1"},
  };
  for (const Case& c : cases) {
    ScratchDir run;
    run.write("break.1", c.series);
    run.write("run_info", "old\n");
    run.write("run_info.g", "old g\n");
    Result res = replay(run, 100);
    EXPECT_EQ(res.outcome, c.outcome) << c.series;
    EXPECT_EQ(res.message, c.message) << c.series;
    EXPECT_EQ(run.read("run_info"), "old\n") << c.series;
    EXPECT_EQ(run.read("run_info.g"), "old g\n") << c.series;
    EXPECT_EQ(run.entries(), 3) << c.series;  // no temporary left behind
  }
}

TEST(RunInfo, RefusesAMissingInputAndANegativeFrequency) {
  ScratchDir run;
  Result res = replay(run, 100);
  EXPECT_EQ(res.outcome, Outcome::kInputMissing);
  EXPECT_EQ(res.message, "input file not found");
  EXPECT_EQ(run.entries(), 0);
  run.write("break.1", "0 b 80\n");
  EXPECT_EQ(replay(run, -1).outcome, Outcome::kBadInput);
}

// The one check of each form, field by field as the form leaves them and all
// at once as the batch commands ask: the first refusal in field order wins.
TEST(SummaryChecks, RefuseInTheOrderOfTheFormsFields) {
  ScratchDir run;
  run.write("break.1", "0 b 80\n");
  std::filesystem::create_directory(run.path("break.2"));
  struct Case {
    const char* dir;
    const char* infile;
    int update;
    std::string refusal;  // of both commands but for the update
  } cases[] = {
      {"", "break.1", 100, ""},
      {"", "break.1", 0, ""},
      {"", "break.1", -1, kUpdateNegative},
      {"", "break.9", 100, kFileNotFound},
      {"", "break.2", 100, kFileNotFound},  // a directory is no input file
      {"nowhere", "break.9", -1, shell::kDirectoryNotFound},
  };
  for (const Case& c : cases) {
    const std::string dir = *c.dir != 0 ? run.path(c.dir) : run.path();
    const RunInfoValues r{dir, c.infile, c.update};
    EXPECT_EQ(kit::first_refusal(r, run_info_check, kRunInfoFields).message, c.refusal)
        << c.dir << " " << c.infile << " " << c.update;
    const FragmentValues f{dir, c.infile, "fragment.run", 3, 1};
    const std::string fragment_refusal = c.refusal == kUpdateNegative ? "" : c.refusal;
    EXPECT_EQ(kit::first_refusal(f, fragment_check, kFragmentFields).message, fragment_refusal)
        << c.dir << " " << c.infile;
  }
  EXPECT_EQ(run_info_check(RunInfoValues{run.path(), "break.9", -1}, 2).message, kUpdateNegative);
}

// A run of several files of 5,000 events each, labelled, with births and
// deaths of living creatures only, written in the compact line format. A
// muddled run's deaths name a label of their size at random: genotypes
// then go below 0, and classes to 0 with genotypes still counted.
void write_long_run(const ScratchDir& run, bool muddled = false) {
  std::mt19937 rng(7);
  std::vector<std::pair<int, int>> alive;  // size, label number
  char prev_bd = 0;
  int prev_size = -1, prev_label = -1;
  for (int file = 1; file <= 6; ++file) {
    std::string text;
    for (int i = 0; i < 5000; ++i) {
      bool birth = alive.size() < 20 || rng() % 2 == 0;
      std::pair<int, int> c;
      if (birth) {
        c = {40 + static_cast<int>(rng() % 12), 1 + static_cast<int>(rng() % 30)};
        alive.push_back(c);
      } else {
        std::size_t k = rng() % alive.size();
        c = alive[k];
        alive[k] = alive.back();
        alive.pop_back();
        if (muddled && rng() % 4 == 0) {
          c.second = 1 + static_cast<int>(rng() % 30);
        }
      }
      char bd = birth ? 'b' : 'd';
      char line[48];
      int n = std::snprintf(line, sizeof line, "%x", static_cast<unsigned>(rng() % 60000));
      bool all = prev_size < 0;
      if (all || bd != prev_bd) {
        n += std::snprintf(line + n, sizeof line - n, " %c", bd);
      }
      if (all || c.first != prev_size) {
        n += std::snprintf(line + n, sizeof line - n, " %d", c.first);
      }
      if (all || c.second != prev_label) {
        int k = c.second - 1;
        n += std::snprintf(line + n, sizeof line - n, " %c%c%c", 'a' + k / 676,
                           'a' + (k % 676) / 26, 'a' + k % 26);
      }
      text += line;
      text += '\n';
      prev_bd = bd;
      prev_size = c.first;
      prev_label = c.second;
    }
    run.write("break." + std::to_string(file), text);
  }
}

// The replay one event at a time, through the plain Replay and the tree
// operations, as the reference for the batched and threaded one.
std::pair<std::string, std::string> replay_one_by_one(const ScratchDir& run, int update) {
  char *sbuf = nullptr, *gbuf = nullptr;
  std::size_t slen = 0, glen = 0;
  BlockFiles out;
  out.souf = open_memstream(&sbuf, &slen);
  out.gouf = open_memstream(&gbuf, &glen);
  rundata::Replay r;
  EXPECT_TRUE(r.open(run.path(), "break.1"));
  SizeTree window, whole;
  std::int64_t upcount = update;
  while (r.next() == rundata::Step::kEvent) {
    if (update != 0 && upcount <= r.lo.ctime) {
      upcount += update;
      DoUpdate(window, update, out);
      out.when.sctime = r.lo.ctime;
      out.when.stime = r.lo.time;
    }
    EXPECT_TRUE(update == 0 || AddTree(window, r.lo, r.genotypes));
    EXPECT_TRUE(AddTree(whole, r.lo, r.genotypes));
  }
  if (update != 0) {
    DoUpdate(window, update, out);
  }
  out.when.sctime = out.when.stime = 0;
  DoUpdate(whole, 0, out);
  std::fclose(out.souf);
  std::fclose(out.gouf);
  std::pair<std::string, std::string> files{std::string(sbuf, slen), std::string(gbuf, glen)};
  std::free(sbuf);
  std::free(gbuf);
  return files;
}

TEST(RunInfo, LargeBatchesGiveWhatOneEventAtATimeGives) {
  ScratchDir run;
  write_long_run(run);
  for (int update : {50, 0}) {
    auto want = replay_one_by_one(run, update);
    ASSERT_EQ(replay(run, update).outcome, Outcome::kDone);
    EXPECT_EQ(run.read("run_info"), want.first) << update;
    EXPECT_EQ(run.read("run_info.g"), want.second) << update;
    EXPECT_GT(headers(want.first).size(), update == 0 ? 0u : 10u);
  }
  // A death of a size that never lived, deep in a file the threads take.
  run.write("break.5", run.read("break.5") + "1 d 99\n");
  run.write("run_info", "old\n");
  Result res = replay(run, 50);
  EXPECT_EQ(res.outcome, Outcome::kFatal);
  EXPECT_EQ(run.read("run_info"), "old\n");
}

// Lines of n events with every field given: births of sizes 40 to 51 and
// deaths of the living only, whom alive ("45 aab", or "45" without labels)
// holds and keeps.
std::string living_events(std::mt19937& rng, std::vector<std::string>& alive, int n, bool labels) {
  std::string text;
  for (int i = 0; i < n; ++i) {
    const bool birth = alive.size() < 10 || rng() % 2 == 0;
    std::string who;
    if (birth) {
      who = std::to_string(40 + rng() % 12);
      if (labels) {
        who += std::string(" aa") + static_cast<char>('a' + rng() % 26);
      }
      alive.push_back(who);
    } else {
      std::size_t k = rng() % alive.size();
      who = alive[k];
      alive[k] = alive.back();
      alive.pop_back();
    }
    char time[16];
    std::snprintf(time, sizeof time, "%x", static_cast<unsigned>(rng() % 60000));
    text += std::string(time) + (birth ? " b " : " d ") + who + "\n";
  }
  return text;
}

// Runs f with this thread, and the threads the replay starts, allowed only
// the first n of the CPUs it may use: the replay plans its threads by them.
template <typename F>
auto on_cpus(unsigned n, F f) {
  cpu_set_t all;
  EXPECT_EQ(sched_getaffinity(0, sizeof all, &all), 0);
  cpu_set_t some;
  CPU_ZERO(&some);
  for (int cpu = 0, taken = 0; cpu < CPU_SETSIZE && taken < static_cast<int>(n); ++cpu) {
    if (CPU_ISSET(cpu, &all)) {
      CPU_SET(cpu, &some);
      ++taken;
    }
  }
  EXPECT_EQ(sched_setaffinity(0, sizeof some, &some), 0);
  auto result = f();
  EXPECT_EQ(sched_setaffinity(0, sizeof all, &all), 0);
  return result;
}

// Records the blocks a replay gives, one line each.
class RecordingSink : public BlockSink {
 public:
  bool wants(int) const override { return true; }
  void block(int index, const SortTree& s, int update, const BlockWhen& when) override {
    int records = 0;
    ForEachRecord(s, [&](const gene_dat&, const pop_dat&) { return ++records, true; });
    blocks.push_back(std::to_string(index) + " " + std::to_string(update) + " " +
                     std::to_string(when.sctime) + "," + std::to_string(when.stime) + " " +
                     std::to_string(when.start) + "-" + std::to_string(when.end) + " " +
                     std::to_string(records));
  }
  std::vector<std::string> blocks;
};

// What a replay leaves: its outcome and message, and the summaries or the
// blocks it gave.
std::vector<std::string> outcome_of(const ScratchDir& run, int update, bool to_sink) {
  NoProgress none;
  RecordingSink sink;
  Result res = to_sink ? run_info_blocks(run.path(), "break.1", update, sink, none)
                       : govrarun(run.path(), "break.1", update, none);
  std::vector<std::string> out{std::to_string(static_cast<int>(res.outcome)) + " " + res.message};
  if (to_sink) {
    out.insert(out.end(), sink.blocks.begin(), sink.blocks.end());
  } else if (res.outcome == Outcome::kDone) {
    out.push_back(run.read("run_info"));
    out.push_back(res.genotypes != 0 ? run.read("run_info.g") : "");
  }
  return out;
}

// On one CPU the replay runs no threads, on two one decoder, on more the
// trees have threads of their own: the same summaries and blocks every way,
// on a series where large batches that go to the tree threads and small
// ones filled here alternate with fragment headers and files of blank
// lines, and where a fatal error comes in the middle of a large batch.
TEST(RunInfo, OneTwoAndAllCpusGiveTheSameSummaries) {
  ScratchDir run;
  write_long_run(run);
  std::mt19937 rng(11);
  std::vector<std::string> alive{"45 aab", "45 aab", "46 aac"};
  run.write("break.7", "num_sp = 2  ctime = 70000  time = 0\n0045aab 2\n0046aac 1\n" +
                           living_events(rng, alive, 300, true));
  run.write("break.8", "\n\n");
  run.write("break.9", living_events(rng, alive, 6000, true));
  alive = {"60", "60", "60"};
  run.write("break.10", "num_sp = 1  ctime = 80000  time = 5\n0060--- 3\n" +
                            living_events(rng, alive, 5000, false));
  run.write("break.11", living_events(rng, alive, 200, false));
  const unsigned cpus = rundata::usable_cpus();
  for (bool to_sink : {false, true}) {
    for (int update : {50, 0}) {
      const auto want = on_cpus(1, [&] { return outcome_of(run, update, to_sink); });
      ASSERT_EQ(want[0], "0 ") << update;
      for (unsigned n : {2u, cpus}) {
        EXPECT_EQ(on_cpus(n, [&] { return outcome_of(run, update, to_sink); }), want)
            << n << " CPUs, update " << update;
      }
    }
  }
  std::string text = run.read("break.4");
  run.write("break.4", text.insert(text.find('\n', 3000) + 1, "1 d 99\n"));
  const auto want = on_cpus(1, [&] { return outcome_of(run, 50, true); });
  EXPECT_EQ(want[0], std::to_string(static_cast<int>(Outcome::kFatal)) + " " + kNewNodeDeath);
  EXPECT_GT(want.size(), 10u);  // the blocks before the error
  for (unsigned n : {2u, cpus}) {
    EXPECT_EQ(on_cpus(n, [&] { return outcome_of(run, 50, true); }), want) << n << " CPUs";
  }
}

// The whole-run tree follows the window's counts at each block while they
// are the run's, and takes the events itself once a window has dropped a
// count below 0 or the genotypes of a class gone to 0.
TEST(RunInfo, CountsBelowZeroGiveTheWholeRunOfEveryEvent) {
  ScratchDir run;
  write_long_run(run, true);
  for (int update : {50, 7}) {
    const auto want = replay_one_by_one(run, update);
    EXPECT_NE(want.second.find("\t-"), std::string::npos);  // a genotype went below 0
    for (unsigned n : {1u, rundata::usable_cpus()}) {
      ASSERT_EQ(on_cpus(n, [&] { return replay(run, update).outcome; }), Outcome::kDone);
      EXPECT_EQ(run.read("run_info"), want.first) << update << " " << n;
      EXPECT_EQ(run.read("run_info.g"), want.second) << update << " " << n;
    }
  }
}

}  // namespace
}  // namespace summary
