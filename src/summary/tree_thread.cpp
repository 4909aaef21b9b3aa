// The ring of batches between the reading thread and the tree thread. The
// counters are the only thing shared: a slot is written before pushed_ says
// so, and read by the tree thread before done_ says so.
#include "summary/tree_thread.h"

#include <algorithm>

namespace summary {

ThreadPlan plan_threads(unsigned cpus) {
  ThreadPlan plan;
  if (cpus > 2) {
    plan.tree_thread = true;
    plan.workers = std::clamp(static_cast<int>(cpus) - 3, 1, 3);
  }
  return plan;
}

TreeThread::TreeThread(TreeStage& trees, std::size_t capacity, bool spin)
    : trees_(trees), ring_(std::max<std::size_t>(capacity, 1)) {
  room_.set_spin(spin);
  work_.set_spin(spin);
  thread_ = std::thread([this] { run(); });
}

TreeThread::~TreeThread() {
  stop_.store(true);
  work_.ring();
  thread_.join();
}

void TreeThread::wait_until_done(std::uint64_t batches) {
  wake_at_.store(batches);
  room_.wait([&] { return done_.load() >= batches; });
  wake_at_.store(kNone);
}

void TreeThread::push(std::span<const rundata::last_out> batch, int genotypes) {
  const std::uint64_t k = pushed_.load();
  const std::size_t size = ring_.size();
  if (k - done_.load() >= size) {
    // Full: wait until half of it is free, so that the reader is woken
    // once for several batches rather than for each.
    wait_until_done(k - size / 2);
  }
  ring_[k % size] = Slot{batch, genotypes};
  pushed_.store(k + 1);
  work_.ring();
}

const char* TreeThread::finish() {
  wait_until_done(pushed_.load());
  return failure_;
}

void TreeThread::run() {
  for (std::uint64_t k = 0;; ++k) {
    work_.wait([&] { return stop_.load() || pushed_.load() > k; });
    if (stop_.load()) {
      return;
    }
    // A batch after one with a fatal error is passed over: on one thread
    // the replay would have stopped before it.
    if (!failed_.load()) {
      const Slot slot = ring_[k % ring_.size()];
      if (const char* failure = trees_.fill(slot.batch, slot.genotypes)) {
        failure_ = failure;
        failed_.store(true);
      }
      reports_.store(trees_.reports());
    }
    done_.store(k + 1);
    if (done_.load() >= wake_at_.load()) {
      room_.ring();
    }
  }
}

}  // namespace summary
