// The ring of batches between the reading thread and the tree threads. The
// counters are the only thing shared: a slot is written before pushed_ says
// so, and read by a stage before its done says so.
#include "summary/tree_stages.h"

#include <algorithm>

namespace summary {

ThreadPlan plan_threads(unsigned cpus, int update) {
  ThreadPlan plan;
  if (cpus > 2) {
    plan.tree_threads = update != 0 ? 2 : 1;
    plan.workers = std::clamp(static_cast<int>(cpus) - 2 - plan.tree_threads, 1, 6);
  }
  return plan;
}

TreeStages::TreeStages(TreeStage* window,
                       TreeStage& whole,
                       std::size_t capacity,
                       bool spin,
                       bool in_step)
    : ring_(std::max<std::size_t>(capacity, 1)), in_step_(in_step) {
  room_.set_spin(spin);
  window_.tree = window;
  whole_.tree = &whole;
  for (Stage* stage : {&window_, &whole_}) {
    if (stage->tree != nullptr) {
      stage->bell.set_spin(spin);
      stage->thread = std::thread([this, stage] { run(*stage); });
    }
  }
}

TreeStages::~TreeStages() {
  stop_.store(true);
  for (Stage* stage : {&window_, &whole_}) {
    if (stage->thread.joinable()) {
      stage->bell.ring();
      stage->thread.join();
    }
  }
}

std::uint64_t TreeStages::all_done() const {
  const std::uint64_t whole = whole_.done.load();
  return window_.tree == nullptr ? whole : std::min(whole, window_.done.load());
}

std::uint32_t TreeStages::reports() const {
  return window_.reports.load() + whole_.reports.load();
}

void TreeStages::wait_until_done(std::uint64_t batches) {
  wake_at_.store(batches);
  room_.wait([&] { return all_done() >= batches; });
  wake_at_.store(kNone);
}

void TreeStages::push(std::span<const rundata::last_out> batch, int genotypes) {
  const std::uint64_t k = pushed_.load();
  const std::size_t size = ring_.size();
  if (k - all_done() >= size) {
    // Full: wait until half of it is free, so that the reader is woken
    // once for several batches rather than for each.
    wait_until_done(k - size / 2);
  }
  ring_[k % size] = Slot{batch, genotypes};
  pushed_.store(k + 1);
  window_.bell.ring();
  whole_.bell.ring();
}

const char* TreeStages::finish() {
  wait_until_done(pushed_.load());
  const Stage* first = nullptr;
  for (const Stage* stage : {&window_, &whole_}) {
    if (stage->failure != nullptr && (first == nullptr || stage->failed_at < first->failed_at)) {
      first = stage;
    }
  }
  return first == nullptr ? nullptr : first->failure;
}

// Batch k is there, and for the window in step the whole-run tree has
// finished batch k - 1: the window's blocks then never run ahead of a fatal
// error of the whole-run tree.
bool TreeStages::may_start(const Stage& stage, std::uint64_t batch) const {
  return pushed_.load() > batch && (!in_step_ || &stage != &window_ || whole_.done.load() >= batch);
}

void TreeStages::run(Stage& stage) {
  for (std::uint64_t k = 0;; ++k) {
    stage.bell.wait([&] { return stop_.load() || may_start(stage, k); });
    if (stop_.load()) {
      return;
    }
    // A batch after one with a fatal error is passed over: on one thread
    // the replay would have stopped before it.
    if (k <= fail_at_.load()) {
      const Slot slot = ring_[k % ring_.size()];
      if (const char* failure = stage.tree->fill(slot.batch, slot.genotypes)) {
        stage.failure = failure;
        stage.failed_at = k;
        std::uint64_t seen = fail_at_.load();
        while (k < seen && !fail_at_.compare_exchange_weak(seen, k)) {
        }
      }
      stage.reports.store(stage.tree->reports());
    }
    stage.done.store(k + 1);
    if (in_step_ && &stage == &whole_) {
      window_.bell.ring();
    }
    if (all_done() >= wake_at_.load()) {
      room_.ring();
    }
  }
}

}  // namespace summary
