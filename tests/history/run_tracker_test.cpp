// The per-genotype tracker over small break files whose every number is
// worked out by hand: births, peaks, comebacks, the time a genotype died
// out, a fragment header's counts, windows by Run Info's rules, a stop.
#include <gtest/gtest.h>

#include <vector>

#include "history/run_tracker.h"
#include "support/scratch_dir.h"

namespace {

using testing_support::ScratchDir;

// The caller owns the tracker and inspects it after the run. If windows is given, it collects each
// window's end time with the number alive at that moment.
summary::Result track(const ScratchDir& run,
                      history::RunTracker& t,
                      long every = 0,
                      std::vector<std::pair<std::uint64_t, std::int64_t>>* windows = nullptr,
                      std::optional<std::uint64_t> stop_at = std::nullopt) {
  history::RunValues v;
  v.directory = run.path();
  v.every = every;
  v.stop_at = stop_at;
  summary::NoProgress progress;
  return history::track_run(v, progress, t, [&](std::uint64_t time, const history::RunTracker& r) {
    if (windows != nullptr) {
      windows->emplace_back(time, r.living());
    }
  });
}

// aaa goes 1, 2, 1 at times 0, 200 and 600; aab goes 1, 0, 1, 0 at 100, 300, 400 and 500.
TEST(TrackRun, BirthsPeaksComebacksAndTheTimeAGenotypeDiedOut) {
  ScratchDir run;
  // Times 0, 100, ... 600 (deltas in hexadecimal).
  run.write("break.1",
            "0 b 80 aaa\n64 b 80 aab\n64 b 80 aaa\n64 d 80 aab\n64 b 80 aab\n"
            "64 d 80 aab\n64 d 80 aaa\n");
  history::RunTracker t;
  ASSERT_EQ(track(run, t).outcome, summary::Outcome::kDone);
  // Labels are looked up by number, counted from 1: aaa is 1, aab 2.
  const history::GenotypeRun* a = t.find(80, 1);
  const history::GenotypeRun* b = t.find(80, 2);
  ASSERT_NE(a, nullptr);
  ASSERT_NE(b, nullptr);
  EXPECT_EQ(t.find(80, 3), nullptr);
  EXPECT_EQ(t.find(45, 1), nullptr);
  EXPECT_EQ(a->count, 1);
  EXPECT_EQ(a->births, 2u);
  EXPECT_EQ(a->peak, 2);
  EXPECT_EQ(a->peak_time, 200u);
  EXPECT_EQ(a->first_birth, 0u);
  EXPECT_EQ(a->extinctions, 0u);
  EXPECT_FALSE(a->destruction_time());
  EXPECT_EQ(b->count, 0);
  EXPECT_EQ(b->births, 2u);
  EXPECT_EQ(b->peak, 1);
  // The comeback at 400 reaches 1 again, but equalling the peak does not move its time.
  EXPECT_EQ(b->peak_time, 100u);
  EXPECT_EQ(b->first_birth, 100u);
  // aab reaches 0 at 300 and again at 500. The one counted here goes with the comeback; the last
  // is reported as the destruction time.
  EXPECT_EQ(b->extinctions, 1u);
  EXPECT_EQ(b->destruction_time(), 500u);
  EXPECT_EQ(t.living(), 1);
  EXPECT_EQ(t.dominant(), a);
}

// The header's time is 7 million plus 5, and the two events follow at 7000006 and 7000007.
TEST(TrackRun, AFragmentHeaderSetsEveryCount) {
  ScratchDir run;
  run.write("break.1",
            "num_sp = 2  ctime = 7  time = 5\n0080aaa 3\n0045aab 2\n1 d 80 aaa\n1 b 45 aab\n");
  history::RunTracker t;
  ASSERT_EQ(track(run, t).outcome, summary::Outcome::kDone);
  const history::GenotypeRun* a = t.find(80, 1);
  const history::GenotypeRun* b = t.find(45, 2);
  ASSERT_NE(a, nullptr);
  ASSERT_NE(b, nullptr);
  EXPECT_EQ(a->count, 2);
  EXPECT_EQ(a->peak, 3);
  EXPECT_EQ(a->peak_time, 7000005u);
  // Creatures listed by a header are not births, so aaa has a count and a peak but no first birth.
  EXPECT_EQ(a->births, 0u);
  EXPECT_FALSE(a->first_birth);
  EXPECT_EQ(b->count, 3);
  // Two aab were alive from the header already; the first birth is still the first b event.
  EXPECT_EQ(b->first_birth, 7000007u);
  EXPECT_EQ(t.dominant(), b);
}

TEST(TrackRun, WindowsEndAsRunInfosBlocksDoAndAStopLeavesTheLaterEvents) {
  ScratchDir run;
  // Times 0, 0.5, 1.2 and 3.5 million instructions.
  run.write("break.1", "0 b 80 aaa\n7a120 b\naae60 b\n231860 b\n");
  // A line with only a delta and b repeats the size and label before it, so all four events are
  // births of 80 aaa.
  history::RunTracker t;
  std::vector<std::pair<std::uint64_t, std::int64_t>> windows;
  // every is in millions, while the reported times and stop_at are in single instructions. A
  // window closes before the event that passed its threshold is counted: 2 alive at the first, 3
  // at the second.
  ASSERT_EQ(track(run, t, 1, &windows).outcome, summary::Outcome::kDone);
  // One window ends at 1 million (the event at 1.2 passed it), one at 3.5
  // (that event passed the threshold of 2 and the next ones too), one at
  // the end.
  EXPECT_EQ(windows, (std::vector<std::pair<std::uint64_t, std::int64_t>>{
                         {1000000, 2}, {3500000, 3}, {3500000, 4}}));
  history::RunTracker stopped;
  // The stop includes an event exactly at its time: the birth at 1.2 million counts, the one at
  // 3.5 million does not.
  ASSERT_EQ(track(run, stopped, 0, nullptr, 1200000).outcome, summary::Outcome::kDone);
  EXPECT_EQ(stopped.living(), 3);
}

TEST(TrackRun, RefusesARunWithoutLabelsAndAMissingSeries) {
  ScratchDir run;
  history::RunTracker t;
  // The scratch directory is still empty here, so there is no break file to open.
  summary::Result missing = track(run, t);
  EXPECT_EQ(missing.outcome, summary::Outcome::kInputMissing);
  // The second line inherits size 80, but there is no label to inherit either.
  run.write("break.1", "0 b 80\n1 b\n");
  summary::Result unlabelled = track(run, t);
  EXPECT_EQ(unlabelled.outcome, summary::Outcome::kBadInput);
  EXPECT_EQ(unlabelled.message, "no genotypes in this run: its events carry no labels");
  // The first line is labelled and valid, so the refusal comes from zz, which is not hexadecimal;
  // lines count from 1.
  run.write("break.1", "0 b 80 aaa\nzz b\n");
  summary::Result bad = track(run, t);
  EXPECT_EQ(bad.outcome, summary::Outcome::kBadInput);
  EXPECT_EQ(bad.message, "bad line 2 in break.1");
}

}  // namespace
