// The two trees of a Run Info replay filled on threads of their own. The
// reading thread puts each large batch into a ring of a few slots and reads
// on; each stage works through the ring in order, and the reader waits only
// when the ring is full, so that nobody waits for the others batch by batch.
// Where the window's blocks are seen as they come (a sink that prints
// them), the window stage starts a batch only once the whole-run stage has
// finished the one before: a fatal error of either then leaves the blocks
// that the replay on one thread leaves. Blocks written to the temporaries
// of the summary files need not wait: a failed replay discards them.
// Start at TreeStages::push.
#pragma once

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <limits>
#include <span>
#include <thread>
#include <vector>

#include "rundata/break_reader.h"
#include "rundata/doorbell.h"

namespace summary {

// How a Run Info replay uses the CPUs it may run on. On one there are no
// threads at all; on two one thread decodes and the replay's own fills both
// trees (decoding too when the other falls behind); with more, each tree
// has a thread of its own and up to six decoders take what is left, one CPU
// kept free where there are five or more.
struct ThreadPlan {
  int tree_threads = 0;  // 0, or the stages run (2 with windows, 1 without)
  int workers = 0;       // decoding threads, as BatchReplay takes them
  std::size_t ring = 8;  // batches between the replay's thread and the tree threads
};
ThreadPlan plan_threads(unsigned cpus, int update);

// One tree's side of each batch.
class TreeStage {
 public:
  virtual ~TreeStage() = default;
  // Puts a batch into the tree: null, or the message of a fatal error.
  virtual const char* fill(std::span<const rundata::last_out> batch, int genotypes) = 0;
  // The tree's allocations and blocks so far, for the progress report.
  virtual std::uint32_t reports() const = 0;
};

class TreeStages {
 public:
  // window may be null when no windows are kept. The ring holds capacity
  // batches; spin: the threads may spin before they sleep; in_step: the
  // window waits for the whole-run tree's batch before.
  TreeStages(TreeStage* window, TreeStage& whole, std::size_t capacity, bool spin, bool in_step);
  TreeStages(const TreeStages&) = delete;
  TreeStages& operator=(const TreeStages&) = delete;
  ~TreeStages();

  // Hands a batch to the stages, waiting while the ring is full. The batch
  // must stay valid until capacity more batches have been pushed, or until
  // finish().
  void push(std::span<const rundata::last_out> batch, int genotypes);
  // Waits until every batch pushed is done: null, or the fatal error of the
  // earliest batch that had one (the window's first when both had).
  const char* finish();
  // A stage has met a fatal error: later batches are passed over.
  bool failed() const { return fail_at_.load() != kNone; }
  // The stages' allocations and blocks as of their last batch.
  std::uint32_t reports() const;

 private:
  static constexpr std::uint64_t kNone = std::numeric_limits<std::uint64_t>::max();

  struct Slot {
    std::span<const rundata::last_out> batch;
    int genotypes = 0;
  };
  struct Stage {
    TreeStage* tree = nullptr;              // null: the stage is not run
    std::atomic<std::uint64_t> done{0};     // batches finished, filled or passed over
    std::atomic<std::uint32_t> reports{0};  // tree->reports() after the last batch
    // The stage's fatal error; written before done passes its batch.
    std::uint64_t failed_at = kNone;
    const char* failure = nullptr;
    rundata::Doorbell bell;  // the stage waits here for its next batch
    std::thread thread;
  };

  void run(Stage& stage);
  bool may_start(const Stage& stage, std::uint64_t batch) const;
  std::uint64_t all_done() const;
  void wait_until_done(std::uint64_t batches);

  std::vector<Slot> ring_;                     // batch k in slot k % size
  std::atomic<std::uint64_t> pushed_{0};       // batches pushed
  std::atomic<std::uint64_t> fail_at_{kNone};  // the earliest batch with a fatal error
  std::atomic<std::uint64_t> wake_at_{kNone};  // the reader sleeps until all_done() reaches it
  const bool in_step_;                         // the window waits for the whole-run tree
  std::atomic<bool> stop_{false};              // the stages end
  rundata::Doorbell room_;                     // the reader waits here
  Stage window_;                               // the window tree and its blocks
  Stage whole_;                                // the whole-run tree
};

}  // namespace summary
