// The Run Info replay: every event goes into the whole-run tree and, when
// windows are kept, into the window tree, which is written out and restarted
// each time the replay reaches the next multiple of the update frequency.
// Both summary files are written through temporaries and appear only when
// the whole replay succeeded; run_info_blocks gives the blocks to a sink
// instead, for the tables and plots made from the same replay. Where there
// are CPUs for it, large batches of events go to two threads through a ring
// (tree_stages.h), one for the window tree and its blocks, one for the
// whole-run tree, while this thread reads on; with two CPUs or one, this
// thread fills both trees itself. Start at replay().
#include <cstdint>
#include <optional>
#include <span>

#include "platform/files/output_file.h"
#include "platform/files/paths.h"
#include "rundata/run_summary.h"
#include "summary/analysis.h"
#include "summary/messages.h"
#include "summary/tree_stages.h"

namespace summary {
namespace {

// The state of one replay.
struct RunInfoReplay {
  explicit RunInfoReplay(const ThreadPlan& p)
      : plan(p), r(p.workers, p.tree_threads != 0 ? p.ring + 1 : 2) {
    r.spin_with(static_cast<unsigned>(p.tree_threads));
    whole.compact_gone = true;
  }

  const ThreadPlan plan;     // the threads the replay runs
  rundata::BatchReplay r;    // the series, the record rlo and the two flags
  SizeTree window;           // the current window; used when update is not 0
  SizeTree whole;            // the whole replay
  std::int64_t upcount = 0;  // next threshold, millions; 64 bits, so windows never stop
  std::uint32_t c = 0;       // event lines read
  std::uint32_t tctime = 0;  // start of the replay, millions
  std::uint32_t ttime = 0;   // and instructions within the million
  BlockFiles out;            // the open summary files and the window start
  std::uint32_t blocks = 0;  // window blocks written during the replay
};

// Batches smaller than this are not worth a hand-over to the tree threads.
constexpr std::size_t kThreadedBatch = 4096;

// The window side of a batch: a block at every threshold reached, then the
// event into the window tree. Null, or the message of a fatal tree error.
const char* window_events(RunInfoReplay& s,
                          std::span<const rundata::last_out> batch,
                          int genotypes,
                          int update) {
  // The threshold is kept in a local while the batch runs: the replay's
  // fields share cache lines with the counters the main thread writes.
  std::int64_t upcount = s.upcount;
  const char* failure = nullptr;
  try {
    std::size_t k = 0;
    while (k < batch.size() && failure == nullptr) {
      // The events before the next threshold go in as one run.
      std::size_t j = k;
      while (j < batch.size() && upcount > batch[j].ctime) {
        ++j;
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
      upcount += update;
      DoUpdate(s.window, update, s.out);
      ++s.blocks;
      s.out.sctime = lo.ctime;
      s.out.stime = lo.time;
      if (!AddTree(s.window, lo, genotypes)) {
        failure = kNewNodeDeath;
      }
      k = j + 1;
    }
  } catch (const TreeError& e) {
    failure = e.message;
  }
  s.upcount = upcount;
  return failure;
}

// The whole-run side of a batch: every event into the whole-run tree.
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

// The two sides of a batch as stages of their own.
class WindowStage : public TreeStage {
 public:
  WindowStage(RunInfoReplay& s, int update) : s_(s), update_(update) {}
  const char* fill(std::span<const rundata::last_out> batch, int genotypes) override {
    return window_events(s_, batch, genotypes, update_);
  }
  std::uint32_t reports() const override { return s_.window.allocations + s_.blocks; }

 private:
  RunInfoReplay& s_;
  const int update_;
};

class WholeStage : public TreeStage {
 public:
  explicit WholeStage(RunInfoReplay& s) : s_(s) {}
  const char* fill(std::span<const rundata::last_out> batch, int genotypes) override {
    return whole_events(s_, batch, genotypes);
  }
  std::uint32_t reports() const override { return s_.whole.allocations; }

 private:
  RunInfoReplay& s_;
};

}  // namespace

bool StartFragment(rundata::BatchReplay& r,
                   SizeTree& uroot,
                   SizeTree& troot,
                   std::uint32_t c,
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
      r.genotypes() = p.label[0] == '-' ? 0 : 1;
    }
    if (!AddFragTree(uroot, p.size, p.label, p.count, r.genotypes()) ||
        !AddFragTree(troot, p.size, p.label, p.count, r.genotypes())) {
      r.refuse_population();
      return false;
    }
  }
  return true;
}

namespace {

// The replay of a series already open in s.r, its blocks going where s.out
// says. On success the Result holds the events and the label flag.
Result replay(RunInfoReplay& s, int update, Progress& progress) {
  s.upcount = update;
  WindowStage window(s, update);
  WholeStage whole(s);
  std::optional<TreeStages> stages;
  if (s.plan.tree_threads != 0) {
    const bool spin =
        rundata::spare_cpus_for(static_cast<unsigned>(1 + s.r.workers() + s.plan.tree_threads));
    stages.emplace(update != 0 ? &window : nullptr, whole, s.plan.ring, spin,
                   s.out.sink != nullptr);
  }

  // The trees report nothing themselves while threads fill them: their
  // allocations and blocks are reported here as batches are done.
  std::uint32_t reported = 0;
  auto report = [&](std::uint32_t n) {
    if (n != reported) {
      reported = n;
      progress.show_memory();
    }
  };
  auto report_trees = [&] { report(s.window.allocations + s.whole.allocations + s.blocks); };
  // Large batches go to the tree threads while this one reads on; anything
  // else waits until they have done every batch handed to them.
  bool pending = false;
  auto finish = [&]() -> const char* {
    if (!pending) {
      return nullptr;
    }
    pending = false;
    const char* failure = stages->finish();
    report_trees();
    return failure;
  };

  try {
    for (;;) {
      rundata::Step step = s.r.next();
      std::span<const rundata::last_out> batch;
      if (step == rundata::Step::kEvent) {
        batch = s.r.events();
      }
      const bool threaded = stages && batch.size() >= kThreadedBatch;
      if (!threaded || stages->failed()) {
        if (const char* failure = finish()) {
          return fail(Outcome::kFatal, failure);
        }
      }
      if (step == rundata::Step::kEnd) {
        break;
      }
      if (step == rundata::Step::kBad) {
        return fail(Outcome::kBadInput, s.r.error());
      }
      if (step == rundata::Step::kHeader) {
        if (!StartFragment(s.r, s.window, s.whole, s.c, update, s.out, progress)) {
          return fail(Outcome::kBadInput, s.r.error());
        }
        report_trees();
        const rundata::last_out& lo = s.r.record();
        s.out.sctime = lo.ctime;
        s.out.stime = lo.time;
        if (s.c == 0) {
          s.tctime = lo.ctime;
          s.ttime = lo.time;
        }
        while (update != 0 && s.upcount < lo.ctime) {
          s.upcount += update;
        }
        continue;
      }
      // Every 100th event, counting from the first, shows its time.
      for (std::size_t i = (100 - s.c % 100) % 100; i < batch.size(); i += 100) {
        progress.show_time(batch[i].ctime, batch[i].time);
      }
      s.c += static_cast<std::uint32_t>(batch.size());
      const int genotypes = s.r.genotypes();
      if (threaded) {
        stages->push(batch, genotypes);
        pending = true;
        report(stages->reports());
        continue;
      }
      const char* failure = update != 0 ? window_events(s, batch, genotypes, update) : nullptr;
      if (failure == nullptr) {
        failure = whole_events(s, batch, genotypes);
      }
      if (failure != nullptr) {
        return fail(Outcome::kFatal, failure);
      }
      report_trees();
    }
    progress.done();
    s.out.progress = &progress;
    if (update != 0) {
      DoUpdate(s.window, update, s.out);
    }
    FreeTTree(s.window);
    s.out.sctime = s.tctime;
    s.out.stime = s.ttime;
    DoUpdate(s.whole, 0, s.out);
    FreeTTree(s.whole);
  } catch (const TreeError& e) {
    return fail(Outcome::kFatal, e.message);
  }

  Result res;
  res.events = s.c;
  res.genotypes = s.r.genotypes();
  return res;
}

}  // namespace

Result govrarun(std::string_view directory,
                std::string_view infile,
                int update,
                Progress& progress) {
  if (update < 0) {
    return fail(Outcome::kBadInput, kUpdateNegative);
  }
  RunInfoReplay s(plan_threads(rundata::usable_cpus(), update));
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
  bool g_ok = res.genotypes != 0 ? gouf.commit() : (gouf.discard(), files::remove_file(gpath));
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
                       Progress& progress) {
  if (update < 0) {
    return fail(Outcome::kBadInput, kUpdateNegative);
  }
  RunInfoReplay s(plan_threads(rundata::usable_cpus(), update));
  if (!s.r.open(directory, infile)) {
    return fail(Outcome::kInputMissing, kInputNotFound);
  }
  s.out.sink = &sink;
  return replay(s, update, progress);
}

}  // namespace summary
