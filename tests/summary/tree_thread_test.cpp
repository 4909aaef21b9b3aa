// The ring between the reader and the tree thread: every batch reaches the
// trees once and in order while the reader reuses its buffers as the ring
// allows, and a fatal error stops the trees where the replay on one thread
// would have stopped.
#include "summary/tree_thread.h"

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
// promise allows. Stops once the trees have failed, as Run Info does.
const char* push_batches(TreeThread& thread, std::size_t capacity, std::uint32_t count) {
  std::vector<std::vector<last_out>> buffers(capacity + 1, std::vector<last_out>(3));
  for (std::uint32_t k = 0; k < count && !thread.failed(); ++k) {
    std::vector<last_out>& b = buffers[k % buffers.size()];
    const int genotypes = static_cast<int>(k % 2);
    for (last_out& e : b) {
      e.ctime = k;
      e.time = static_cast<std::uint32_t>(genotypes);
    }
    thread.push(b, genotypes);
  }
  return thread.finish();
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
    bool tree_thread;
    int workers;
  };
  const Case cases[] = {
      {1, false, 0}, {2, false, 0}, {3, true, 1}, {4, true, 1},
      {5, true, 2},  {6, true, 3},  {9, true, 3}, {64, true, 3},
  };
  for (const Case& c : cases) {
    const ThreadPlan plan = plan_threads(c.cpus);
    EXPECT_EQ(plan.tree_thread, c.tree_thread) << c.cpus;
    EXPECT_EQ(plan.workers, c.workers) << c.cpus;
  }
}

TEST(TreeThread, EveryBatchReachesTheTreesOnceAndInOrder) {
  for (std::size_t capacity : {1u, 2u, 8u}) {
    for (bool spin : {false, true}) {
      NotingStage trees("t", kNever, 30, 1);
      const char* failure = nullptr;
      {
        TreeThread thread(trees, capacity, spin);
        failure = push_batches(thread, capacity, 400);
        EXPECT_EQ(thread.reports(), 400u);
      }
      EXPECT_EQ(failure, nullptr);
      EXPECT_EQ(trees.filled, numbers(0, 399)) << capacity;
      EXPECT_TRUE(trees.intact()) << capacity << " " << spin;
    }
  }
}

TEST(TreeThread, AFatalErrorPassesOverTheLaterBatches) {
  for (std::uint64_t fails_at : {0u, 5u, 39u}) {
    NotingStage trees("trees", fails_at, 0, 1);
    TreeThread thread(trees, 8, true);
    const char* failure = push_batches(thread, 8, 40);
    EXPECT_STREQ(failure, "trees") << fails_at;
    EXPECT_EQ(trees.filled, numbers(0, static_cast<std::uint32_t>(fails_at)));
    EXPECT_TRUE(thread.failed());
  }
}

}  // namespace
}  // namespace summary
