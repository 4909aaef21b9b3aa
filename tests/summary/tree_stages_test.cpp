// The ring between the reader and the tree threads: every batch reaches
// each stage once and in order while the reader reuses its buffers as the
// ring allows, and a fatal error leaves the window stage where the replay on
// one thread would have stopped it.
#include "summary/tree_stages.h"

#include <gtest/gtest.h>

#include <chrono>
#include <random>
#include <string>
#include <thread>
#include <vector>

namespace summary {
namespace {

using rundata::last_out;

// A stage that notes the batches it is given, checks that each is still
// the batch that was pushed, and fails at a chosen batch.
class NotingStage : public TreeStage {
 public:
  NotingStage(const char* message, std::uint64_t fail_at, int pause_us, unsigned seed)
      : message_(message), fail_at_(fail_at), pause_us_(pause_us), rng_(seed) {}

  const char* fill(std::span<const last_out> batch, int genotypes) override {
    if (pause_us_ > 0) {
      std::this_thread::sleep_for(std::chrono::microseconds(rng_() % pause_us_));
    }
    const std::uint32_t k = batch.front().ctime;
    for (const last_out& e : batch) {
      if (e.ctime != k || static_cast<int>(e.time) != genotypes) {
        intact_ = false;
      }
    }
    filled.push_back(k);
    return k == fail_at_ ? message_ : nullptr;
  }
  std::uint32_t reports() const override { return static_cast<std::uint32_t>(filled.size()); }

  std::vector<std::uint32_t> filled;  // the batches filled, by number

  bool intact() const { return intact_; }

 private:
  const char* message_;
  const std::uint64_t fail_at_;
  const int pause_us_;
  std::minstd_rand rng_;
  bool intact_ = true;
};

constexpr std::uint64_t kNever = ~std::uint64_t{0};

// Pushes batches numbered 0, 1, ..., each of a few events that carry its
// number, from capacity + 1 buffers reused in turn: the most the ring's
// promise allows. Stops once a stage has failed, as Run Info does.
const char* push_batches(TreeStages& stages, std::size_t capacity, std::uint32_t count) {
  std::vector<std::vector<last_out>> buffers(capacity + 1, std::vector<last_out>(3));
  for (std::uint32_t k = 0; k < count && !stages.failed(); ++k) {
    std::vector<last_out>& b = buffers[k % buffers.size()];
    const int genotypes = static_cast<int>(k % 2);
    for (last_out& e : b) {
      e.ctime = k;
      e.time = static_cast<std::uint32_t>(genotypes);
    }
    stages.push(b, genotypes);
  }
  return stages.finish();
}

std::vector<std::uint32_t> numbers(std::uint32_t from, std::uint32_t to) {
  std::vector<std::uint32_t> out;
  for (std::uint32_t k = from; k <= to; ++k) {
    out.push_back(k);
  }
  return out;
}

TEST(ThreadPlan, KeepsTheThreadsWithinTheCpus) {
  struct Case {
    unsigned cpus;
    int update, tree_threads, workers;
  };
  const Case cases[] = {
      {1, 100, 0, 0}, {2, 100, 0, 0}, {3, 100, 2, 1}, {3, 0, 1, 1},    {4, 100, 2, 1},
      {5, 100, 2, 1}, {6, 0, 1, 3},   {9, 100, 2, 5}, {15, 100, 2, 6}, {64, 0, 1, 6},
  };
  for (const Case& c : cases) {
    const ThreadPlan plan = plan_threads(c.cpus, c.update);
    EXPECT_EQ(plan.tree_threads, c.tree_threads) << c.cpus << " " << c.update;
    EXPECT_EQ(plan.workers, c.workers) << c.cpus << " " << c.update;
  }
}

TEST(TreeStages, EveryBatchReachesBothStagesOnceAndInOrder) {
  for (std::size_t capacity : {1u, 2u, 8u}) {
    for (bool spin : {false, true}) {
      NotingStage window("w", kNever, 30, 1);
      NotingStage whole("t", kNever, 30, 2);
      const char* failure = nullptr;
      {
        TreeStages stages(&window, whole, capacity, spin, capacity == 2);
        failure = push_batches(stages, capacity, 400);
        EXPECT_EQ(stages.reports(), 800u);
      }
      EXPECT_EQ(failure, nullptr);
      EXPECT_EQ(window.filled, numbers(0, 399)) << capacity;
      EXPECT_EQ(whole.filled, numbers(0, 399)) << capacity;
      EXPECT_TRUE(window.intact() && whole.intact()) << capacity << " " << spin;
    }
  }
}

TEST(TreeStages, WithoutWindowsOnlyTheWholeRunIsFilled) {
  NotingStage whole("t", kNever, 0, 2);
  TreeStages stages(nullptr, whole, 2, false, true);
  EXPECT_EQ(push_batches(stages, 2, 50), nullptr);
  EXPECT_EQ(whole.filled, numbers(0, 49));
}

TEST(TreeStages, AFatalErrorStopsTheWindowWhereOneThreadWould) {
  // The window is quick and the whole-run tree slow, so that only the rule
  // that the window waits for the batch before keeps it from running ahead.
  // Out of step the window may fill more, but the error is the same.
  struct Case {
    std::uint64_t window_fails, whole_fails;
    const char* message;
    std::uint32_t window_last;  // the last batch the window fills
  };
  const Case cases[] = {
      {kNever, 5, "whole", 5},                        // the window's blocks of batch 5 come before
      {5, kNever, "window", 5}, {5, 5, "window", 5},  // one thread fills the window first
      {7, 3, "whole", 3},       {3, 7, "window", 3}, {0, kNever, "window", 0},
  };
  for (const Case& c : cases) {
    for (bool in_step : {true, false}) {
      NotingStage window("window", c.window_fails, 0, 1);
      NotingStage whole("whole", c.whole_fails, 200, 2);
      TreeStages stages(&window, whole, 8, true, in_step);
      const char* failure = push_batches(stages, 8, 40);
      ASSERT_NE(failure, nullptr);
      EXPECT_STREQ(failure, c.message) << c.window_fails << " " << c.whole_fails << " " << in_step;
      if (in_step) {
        EXPECT_EQ(window.filled, numbers(0, c.window_last))
            << c.window_fails << " " << c.whole_fails;
      }
      EXPECT_TRUE(stages.failed());
    }
  }
}

}  // namespace
}  // namespace summary
