// The trees of a Run Info replay filled on a thread of their own. The
// reading thread puts each batch of more than one event into a ring and reads
// on; the tree thread works through the ring in order, and the reader waits
// only when the ring is full, so that neither waits for the other batch by
// batch. Start at TreeThread::push.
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
// threads at all; on two one thread decodes and the replay's own fills the
// trees (decoding too when the other falls behind); with more, the trees
// have a thread of their own and up to three decoders take what is left,
// one CPU kept free where there are four or more. Three decode files twice
// as fast as the tree thread takes them, compressed ones too; more only
// add to the traffic between the cores and were slower.
struct ThreadPlan {
  bool tree_thread = false;  // the trees are filled on a thread of their own
  int workers = 0;           // decoding threads, as BatchReplay takes them
  // Batches between the replay's thread and the tree thread: chunks of a
  // file, some 4 MiB of events, enough to bridge the replay's thread's
  // pauses for a file still being decoded.
  std::size_t ring = 32;
};
ThreadPlan plan_threads(unsigned cpus);

// The trees' side of each batch.
class TreeStage {
 public:
  virtual ~TreeStage() = default;
  // Puts a batch into the trees: null, or the message of a fatal error.
  virtual const char* fill(std::span<const rundata::last_out> batch, int genotypes) = 0;
  // The trees' allocations and blocks so far, for the progress report.
  virtual std::uint32_t reports() const = 0;
};

class TreeThread {
 public:
  // The ring holds capacity batches; spin: the threads may spin before
  // they sleep.
  TreeThread(TreeStage& trees, std::size_t capacity, bool spin);
  TreeThread(const TreeThread&) = delete;
  TreeThread& operator=(const TreeThread&) = delete;
  ~TreeThread();

  // Hands a batch to the trees, waiting while the ring is full. The batch
  // must stay valid until capacity more batches have been pushed, or until
  // finish().
  void push(std::span<const rundata::last_out> batch, int genotypes);
  // Waits until every batch pushed is done: null, or the fatal error.
  const char* finish();
  // The trees have met a fatal error: later batches are passed over.
  bool failed() const { return failed_.load(); }
  // The trees' allocations and blocks as of their last batch.
  std::uint32_t reports() const { return reports_.load(); }

 private:
  static constexpr std::uint64_t kNone = std::numeric_limits<std::uint64_t>::max();

  struct Slot {
    std::span<const rundata::last_out> batch;
    int genotypes = 0;
  };

  void run();
  void wait_until_done(std::uint64_t batches);

  TreeStage& trees_;
  std::vector<Slot> ring_;                     // batch k in slot k % size
  std::atomic<std::uint64_t> pushed_{0};       // batches pushed
  std::atomic<std::uint64_t> done_{0};         // batches finished, filled or passed over
  std::atomic<std::uint32_t> reports_{0};      // trees_.reports() after the last batch
  std::atomic<bool> failed_{false};            // a batch has met a fatal error
  const char* failure_ = nullptr;              // its message; written before done_ passes it
  std::atomic<std::uint64_t> wake_at_{kNone};  // the reader sleeps until done_ reaches it
  std::atomic<bool> stop_{false};              // the thread ends
  rundata::Doorbell room_;                     // the reader waits here
  rundata::Doorbell work_;                     // the tree thread waits here for its next batch
  std::thread thread_;
};

}  // namespace summary
