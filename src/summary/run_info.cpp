// The Run Info replay: every event goes into the window tree, which is
// written out and restarted each time the replay reaches the next multiple
// of the update frequency, and the whole-run tree takes the window's counts
// at each block; without windows, or once the window's counts are no longer
// the whole run's, the events go into the whole-run tree themselves. Both
// summary files are written through temporaries and appear only when the
// whole replay succeeded; run_info_blocks gives the blocks to a sink
// instead, for the tables and plots made from the same replay. Where there
// are CPUs for it, large batches of events go to a tree thread through a
// ring (tree_thread.h) while this thread reads on; with two CPUs or one,
// this thread fills the trees itself. Start at RunInfoLoop::run().
#include <algorithm>
#include <cstdint>
#include <optional>
#include <span>

#include "platform/files/output_file.h"
#include "platform/files/paths.h"
#include "rundata/break_line.h"
#include "rundata/run_summary.h"
#include "summary/analysis.h"
#include "summary/messages.h"
#include "summary/tree_thread.h"
#include "summary/values.h"

namespace summary {
namespace {

// The state of one replay.
struct RunInfoReplay {
  // source: a replay to read instead of the read-ahead one (a follower).
  explicit RunInfoReplay(const ThreadPlan& p, rundata::EventReplay* source = nullptr)
      : plan(p), batch(p.workers, p.tree_thread ? p.ring + 1 : 2), r(source ? *source : batch) {
    batch.spin_with(p.tree_thread ? 1 : 0);
    whole.compact_gone = true;
  }

  const ThreadPlan plan;       // the threads the replay runs
  rundata::BatchReplay batch;  // the series read ahead, unless a source is given
  rundata::EventReplay& r;     // the series, the record rlo and the two flags
  SizeTree window;             // the current window; used when update is not 0
  SizeTree whole;              // the whole replay
  // The window holds the whole run's counts: the whole-run tree takes them
  // at each block instead of taking every event.
  bool whole_follows = true;
  std::int64_t upcount = 0;  // next threshold, millions; 64 bits, so windows never stop
  std::uint64_t c = 0;       // event lines read
  std::uint32_t tctime = 0;  // start of the replay, millions
  std::uint32_t ttime = 0;   // and instructions within the million
  BlockFiles out;            // the open summary files and the window's times
  std::uint32_t blocks = 0;  // window blocks written during the replay
  std::uint64_t last = 0;    // time of the last event or header, instructions
};

// A batch of one event, which the replay keeps only until its next step,
// is put into the trees on this thread; larger ones go to the tree thread.
constexpr std::size_t kThreadedBatch = 2;

// Every event of a batch into the whole-run tree.
const char* whole_events(RunInfoReplay& s,
                         std::span<const rundata::last_out> batch,
                         int genotypes) {
  try {
    if (AddTreeRun(s.whole, batch, genotypes) < batch.size()) {
      return kNewNodeDeath;
    }
  } catch (const TreeError& e) {
    return e.message;
  }
  return nullptr;
}

// A block of the window that ends now, the whole-run tree first brought up
// to it while it follows the window.
void window_block(RunInfoReplay& s, int update) {
  if (s.whole_follows) {
    s.whole_follows = AddWindowTree(s.whole, s.window);
  }
  DoUpdate(s.window, update, s.out);
  ++s.blocks;
}

// A batch into the trees: with windows, a block at every threshold reached,
// then the event into the window tree, and into the whole-run tree the
// events after the window stopped holding its counts. Null, or the message
// of a fatal tree error.
const char* tree_events(RunInfoReplay& s,
                        std::span<const rundata::last_out> batch,
                        int genotypes,
                        int update) {
  if (update == 0) {
    return whole_events(s, batch, genotypes);
  }
  // The threshold is kept in a local while the batch runs: the replay's
  // fields share cache lines with the counters the main thread writes.
  std::int64_t upcount = s.upcount;
  std::size_t whole_from = s.whole_follows ? batch.size() : 0;
  const char* failure = nullptr;
  try {
    std::size_t k = 0;
    while (k < batch.size() && failure == nullptr) {
      // The events before the next threshold go in as one run. Times only
      // rise within a batch, so a batch whose last event is short of the
      // threshold goes in whole without a look at the others.
      std::size_t j = batch.size();
      if (upcount <= batch.back().ctime) {
        j = k;
        while (upcount > batch[j].ctime) {
          ++j;
        }
      }
      if (AddTreeRun(s.window, batch.subspan(k, j - k), genotypes) < j - k) {
        failure = kNewNodeDeath;
        break;
      }
      if (j == batch.size()) {
        break;
      }
      // At most one block per event, however far it passed the threshold.
      const rundata::last_out& lo = batch[j];
      // The next window opens at the threshold, or at the event itself
      // where it passed the threshold after too (the events were more than
      // a window apart) or the threshold is no later than where the window
      // under way opened (a threshold still owed after such a gap).
      std::uint64_t threshold = rundata::clock_instant(static_cast<std::uint64_t>(upcount), 0);
      if (lo.ctime >= upcount + update || threshold <= s.out.when.start) {
        threshold = rundata::clock_instant(lo);
      }
      upcount += update;
      s.out.when.end = threshold;
      window_block(s, update);
      if (!s.whole_follows) {
        whole_from = std::min(whole_from, j);
      }
      s.out.when = {lo.ctime, lo.time, threshold, 0};
      if (!AddTree(s.window, lo, genotypes)) {
        failure = kNewNodeDeath;
      }
      k = j + 1;
    }
  } catch (const TreeError& e) {
    failure = e.message;
  }
  s.upcount = upcount;
  if (failure == nullptr && whole_from < batch.size()) {
    failure = whole_events(s, batch.subspan(whole_from), genotypes);
  }
  return failure;
}

// The trees' side of a batch, for the tree thread.
class TreesStage : public TreeStage {
 public:
  TreesStage(RunInfoReplay& s, int update) : s_(s), update_(update) {}
  const char* fill(std::span<const rundata::last_out> batch, int genotypes) override {
    return tree_events(s_, batch, genotypes, update_);
  }
  std::uint32_t reports() const override {
    return s_.window.allocations + s_.whole.allocations + s_.blocks;
  }

 private:
  RunInfoReplay& s_;
  const int update_;
};

}  // namespace

bool StartFragment(rundata::EventReplay& r,
                   SizeTree& uroot,
                   SizeTree& troot,
                   std::uint64_t c,
                   int update,
                   const BlockFiles& out,
                   Progress& progress) {
  if (c != 0) {
    if (update != 0) {
      DoUpdate(uroot, update, out);
    }
    FreeTTree(uroot);
    progress.show_memory();
    ZeroTree(troot);
  }
  const rundata::FragmentHeader& h = r.header();
  for (std::int32_t i = 0; i < h.num_sp; ++i) {
    rundata::PopulationLine p;
    if (!r.population(p)) {
      return false;
    }
    if (i == 0) {
      r.labels() = p.label[0] == '-' ? 0 : 1;
    }
    if (!AddFragTree(uroot, p.size, p.label, p.count, r.labels()) ||
        !AddFragTree(troot, p.size, p.label, p.count, r.labels())) {
      r.refuse_population();
      return false;
    }
  }
  return true;
}

namespace {

// The loop of one replay of a series already open in s.r, its blocks going
// where s.out says: the tree thread, where the plan has one, and the
// progress the trees report. Start at run().
class RunInfoLoop {
 public:
  RunInfoLoop(RunInfoReplay& s, int update, Progress& progress)
      : s_(s), update_(update), progress_(progress), trees_(s, update) {
    s_.upcount = update;
    if (s_.plan.tree_thread) {
      const bool spin = rundata::spare_cpus_for(static_cast<unsigned>(2 + s_.batch.workers()));
      tree_thread_.emplace(trees_, s_.plan.ring, spin);
    }
  }

  // On success the Result holds the events and the label flag.
  Result run() {
    try {
      for (;;) {
        rundata::Step step = s_.r.next();
        std::span<const rundata::last_out> batch;
        if (step == rundata::Step::kEvent) {
          batch = s_.r.events();
        }
        // Large batches go to the tree thread while this one reads on;
        // anything else waits until it has done every batch handed to it.
        const bool threaded = tree_thread_ && batch.size() >= kThreadedBatch;
        if (!threaded || tree_thread_->failed()) {
          if (const char* failure = finish()) {
            return fail(Outcome::kFatal, failure);
          }
        }
        if (step == rundata::Step::kEnd) {
          break;
        }
        if (step == rundata::Step::kBad || (step == rundata::Step::kHeader && !header())) {
          return fail(Outcome::kBadInput, s_.r.error());
        }
        if (step != rundata::Step::kEvent) {
          continue;
        }
        if (const char* failure = events(batch, threaded)) {
          return fail(Outcome::kFatal, failure);
        }
      }
      last_blocks();
    } catch (const TreeError& e) {
      return fail(Outcome::kFatal, e.message);
    }
    Result res;
    res.events = s_.c;
    res.genotypes = s_.r.labels();
    res.classes[0] = classes_[0];
    res.classes[1] = classes_[1];
    return res;
  }

 private:
  // The trees report nothing themselves while a thread fills them: their
  // allocations and blocks are reported here as batches are done.
  void report(std::uint32_t n) {
    if (n != reported_) {
      reported_ = n;
      progress_.show_memory();
    }
  }
  void report_trees() { report(trees_.reports()); }

  // Waits for the batches handed to the tree thread; null, or the message
  // of a fatal tree error.
  const char* finish() {
    if (!pending_) {
      return nullptr;
    }
    pending_ = false;
    const char* failure = tree_thread_->finish();
    report_trees();
    return failure;
  }

  // A fragment header: both trees start again from its counts, and the
  // windows from its time. False at a population line that cannot be read.
  bool header() {
    if (update_ != 0 && s_.c != 0 && s_.whole_follows) {
      AddWindowTree(s_.whole, s_.window);
    }
    // The header closes the window so far and opens the next.
    const std::uint64_t at = rundata::clock_instant(s_.r.header().ctime, s_.r.header().time);
    s_.out.when.end = at;
    s_.last = at;
    if (!StartFragment(s_.r, s_.window, s_.whole, s_.c, update_, s_.out, progress_)) {
      return false;
    }
    s_.whole_follows = true;
    report_trees();
    const rundata::last_out& lo = s_.r.record();
    s_.out.when = {lo.ctime, lo.time, at, 0};
    if (s_.c == 0) {
      s_.tctime = lo.ctime;
      s_.ttime = lo.time;
    }
    while (update_ != 0 && s_.upcount < lo.ctime) {
      s_.upcount += update_;
    }
    return true;
  }

  // A batch of events into the trees, on the tree thread or this one; null,
  // or the message of a fatal tree error.
  const char* events(std::span<const rundata::last_out> batch, bool threaded) {
    // Every 100th event, counting from the first, shows its time.
    for (std::size_t i = (100 - s_.c % 100) % 100; i < batch.size(); i += 100) {
      progress_.show_time(batch[i].ctime, batch[i].time);
    }
    s_.c += batch.size();
    s_.last = rundata::clock_instant(batch.back());
    const int genotypes = s_.r.labels();
    if (threaded) {
      tree_thread_->push(batch, genotypes);
      pending_ = true;
      report(tree_thread_->reports());
      return nullptr;
    }
    if (const char* failure = tree_events(s_, batch, genotypes, update_)) {
      return failure;
    }
    report_trees();
    return nullptr;
  }

  // The last window's block and the whole-run block, once the series ended.
  void last_blocks() {
    // The decoded files are done with: their memory goes to the blocks.
    s_.batch.release();
    progress_.done();
    s_.out.progress = &progress_;
    if (update_ != 0) {
      s_.out.when.end = s_.last;
      window_block(s_, update_);
    }
    FreeTTree(s_.window);
    s_.out.when = {s_.tctime, s_.ttime, rundata::clock_instant(s_.tctime, s_.ttime), s_.last};
    DoUpdate(s_.whole, 0, s_.out);
    for (int index = 0; index < 2; ++index) {
      classes_[index] = s_.whole.order[index].num;
    }
    FreeTTree(s_.whole);
  }

  RunInfoReplay& s_;
  const int update_;
  Progress& progress_;
  TreesStage trees_;  // the trees' side of a batch
  std::optional<TreeThread>
      tree_thread_;             // fills the trees from trees_; after it, so it ends first
  std::uint32_t reported_ = 0;  // the trees' reports shown so far
  bool pending_ = false;        // batches handed to the tree thread not yet done
  int classes_[2] = {0, 0};     // entries of the whole-run blocks
};

Result replay(RunInfoReplay& s, int update, Progress& progress) {
  RunInfoLoop loop(s, update, progress);
  return loop.run();
}

}  // namespace

Result govrarun(std::string_view directory,
                std::string_view infile,
                int update,
                Progress& progress) {
  if (update < 0) {
    return fail(Outcome::kBadInput, kUpdateNegative);
  }
  if (const char* why = summaries_refusal(directory, infile)) {
    return fail(Outcome::kBadInput, why);
  }
  RunInfoReplay s(plan_threads(rundata::usable_cpus()));
  if (!s.r.open(directory, infile)) {
    return fail(Outcome::kInputMissing, kInputNotFound);
  }
  const std::string spath = files::join(directory, rundata::kRunInfoName);
  const std::string gpath = files::join(directory, rundata::kRunInfoGName);
  files::OutputFile souf;
  files::OutputFile gouf;
  if (!souf.open(spath)) {
    return fail(Outcome::kCannotWrite, std::string(kCannotWrite) + rundata::kRunInfoName);
  }
  if (!gouf.open(gpath)) {
    return fail(Outcome::kCannotWrite, std::string(kCannotWrite) + rundata::kRunInfoGName);
  }
  std::setvbuf(souf.stream(), nullptr, _IOFBF, kOutputBuffer);
  std::setvbuf(gouf.stream(), nullptr, _IOFBF, kOutputBuffer);
  s.out.souf = souf.stream();
  s.out.gouf = gouf.stream();
  Result res = replay(s, update, progress);
  if (res.outcome != Outcome::kDone) {
    return res;
  }
  // A run without labels leaves no genotype summary, not even an old one.
  bool g_ok = res.genotypes != 0 ? gouf.commit() : (gouf.discard(), files::remove_output(gpath));
  if (!g_ok) {
    return fail(Outcome::kCannotWrite, std::string(kCannotWrite) + rundata::kRunInfoGName);
  }
  if (!souf.commit()) {
    return fail(Outcome::kCannotWrite, std::string(kCannotWrite) + rundata::kRunInfoName);
  }
  res.written[0] = spath;
  if (res.genotypes != 0) {
    res.written[1] = gpath;
  }
  return res;
}

Result run_info_blocks(std::string_view directory,
                       std::string_view infile,
                       int update,
                       BlockSink& sink,
                       Progress& progress,
                       rundata::EventReplay* source) {
  if (update < 0) {
    return fail(Outcome::kBadInput, kUpdateNegative);
  }
  if (const char* why = summaries_refusal(directory, infile)) {
    return fail(Outcome::kBadInput, why);
  }
  // A replay of its own reads one event a step: no tree thread for it.
  RunInfoReplay s(source != nullptr ? ThreadPlan{} : plan_threads(rundata::usable_cpus()), source);
  if (!s.r.open(directory, infile)) {
    return fail(Outcome::kInputMissing, kInputNotFound);
  }
  s.out.sink = &sink;
  return replay(s, update, progress);
}

}  // namespace summary
