// The Run Info replay: every event goes into the whole-run tree and, when
// windows are kept, into the window tree, which is written out and restarted
// each time the replay reaches the next multiple of the update frequency.
// Both summary files are written through temporaries and appear only when
// the whole replay succeeded.
#include <cstdint>

#include "platform/files/output_file.h"
#include "platform/files/paths.h"
#include "rundata/run_summary.h"
#include "summary/analysis.h"
#include "summary/messages.h"

namespace summary {
namespace {

// The state of one replay.
struct RunInfoReplay {
  rundata::BatchReplay r;  // the series, the record rlo and the two flags
  SizeTree window;           // the current window; used when update is not 0
  SizeTree whole;            // the whole replay
  std::int64_t upcount = 0;  // next threshold, millions; 64 bits, so windows never stop
  std::uint32_t c = 0;       // event lines read
  std::uint32_t tctime = 0;  // start of the replay, millions
  std::uint32_t ttime = 0;   // and instructions within the million
  BlockFiles out;            // the open summary files and the window start
};

constexpr std::size_t kOutputBuffer = 1 << 16;

Result fail(Outcome outcome, std::string message) {
  Result res;
  res.outcome = outcome;
  res.message = std::move(message);
  return res;
}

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
  r.record().ctime = h.ctime;
  r.record().time = h.time;
  for (std::int32_t i = 0; i < h.num_sp; ++i) {
    rundata::PopulationLine p;
    if (!r.population(p)) {
      return false;
    }
    if (i == 0) {
      r.genotypes() = p.label[0] == '-' ? 0 : 1;
    }
    AddFragTree(uroot, p.size, p.label, p.count, r.genotypes());
    AddFragTree(troot, p.size, p.label, p.count, r.genotypes());
  }
  return true;
}

Result govrarun(std::string_view directory,
                std::string_view infile,
                int update,
                Progress& progress) {
  if (update < 0) {
    return fail(Outcome::kBadInput, kUpdateNegative);
  }
  RunInfoReplay s;
  s.upcount = update;
  s.window.progress = &progress;
  s.whole.progress = &progress;
  s.out.progress = &progress;
  if (!s.r.open(directory, infile)) {
    return fail(Outcome::kInputMissing, kInputNotFound);
  }
  files::OutputFile souf;
  files::OutputFile gouf;
  if (!souf.open(files::join(directory, rundata::kRunInfoName))) {
    return fail(Outcome::kCannotWrite, std::string(kCannotWrite) + rundata::kRunInfoName);
  }
  if (!gouf.open(files::join(directory, rundata::kRunInfoGName))) {
    return fail(Outcome::kCannotWrite, std::string(kCannotWrite) + rundata::kRunInfoGName);
  }
  std::setvbuf(souf.stream(), nullptr, _IOFBF, kOutputBuffer);
  std::setvbuf(gouf.stream(), nullptr, _IOFBF, kOutputBuffer);
  s.out.souf = souf.stream();
  s.out.gouf = gouf.stream();

  try {
    for (;;) {
      rundata::Step step = s.r.next();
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
      const int genotypes = s.r.genotypes();
      for (const rundata::last_out& lo : s.r.batch()) {
        if (s.c % 100 == 0) {
          progress.show_time(lo.ctime, lo.time);
        }
        ++s.c;
        if (update != 0 && s.upcount <= lo.ctime) {
          s.upcount += update;
          DoUpdate(s.window, update, s.out);
          s.out.sctime = lo.ctime;
          s.out.stime = lo.time;
        }
        if ((update != 0 && !AddTree(s.window, lo, genotypes)) ||
            !AddTree(s.whole, lo, genotypes)) {
          return fail(Outcome::kFatal, kNewNodeDeath);
        }
      }
    }
    progress.done();
    if (update != 0) {
      DoUpdate(s.window, update, s.out);
    }
    FreeTTree(s.window);
    s.out.sctime = s.tctime;
    s.out.stime = s.ttime;
    DoUpdate(s.whole, 0, s.out);
    FreeTTree(s.whole);
  } catch (const TreeMemoryError& e) {
    return fail(Outcome::kFatal, e.message);
  }

  Result res;
  res.events = s.c;
  res.genotypes = s.r.genotypes();
  std::string spath = files::join(directory, rundata::kRunInfoName);
  std::string gpath = files::join(directory, rundata::kRunInfoGName);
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

}  // namespace summary
