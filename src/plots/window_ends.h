// The counts a figure draws through time, from one counts replay: each
// class's count at the first window's start and at the end of every step.
// Without --every the replay runs in windows of one million instructions,
// merged into about 500 steps by the rule the replay itself follows for
// longer windows, so the points are exactly the numbers `quorin counts
// --every N` gives. The abundance and Muller figures stand on it. Start at
// replay_window_ends.
#pragma once

#include <cstdint>
#include <functional>
#include <span>
#include <vector>

#include "history/run_tracker.h"
#include "rundata/follow.h"
#include "summary/progress.h"
#include "tables/counts.h"

namespace plots {

// One class's count at one point.
struct ClassCount {
  std::int32_t size = 0;
  std::int32_t label = 0;  // 0 for a size class
  std::int32_t count = 0;
};

struct WindowEnds {
  long every = 0;                  // the step used, millions of instructions
  std::vector<double> times;       // millions: the first window's start, then each step's end
  std::vector<std::size_t> first;  // point t's counts are rows[first[t]] .. rows[first[t + 1]]
  std::vector<ClassCount> rows;    // the classes each point's window lists, in their order
  std::vector<ClassCount> peaks;   // the whole run: each class's highest count, highest first

  std::span<const ClassCount> at(std::size_t t) const {
    return {rows.data() + first[t], first[t + 1] - first[t]};
  }
};

// The rule by which windows end steps, told one window after another: a step
// ends with the window before the first that starts at or past the next
// multiple of the step; without merging every window ends one.
class StepRule {
 public:
  StepRule(long every, bool merge) : every_(every), merge_(merge) {}
  // The next window starts at sctime (whole millions): whether it starts a
  // step, so that the window before it ended one. The first always does.
  bool starts_step(std::uint32_t sctime);

 private:
  const long every_;            // the step, millions
  const bool merge_;            // windows merged into steps of every_
  bool started_ = false;        // the first window has been told
  std::int64_t threshold_ = 0;  // where the next step starts, millions
};

// The step a run of `millions` instructions is cut into without --every:
// the nice length (1, 2 or 5 times a power of ten) giving at most 500.
long default_step(long millions);

// A run followed as it is written (rundata/follow.h), and its points so
// far handed out at most every `seconds` as windows end: the peaks are
// those of the windows so far.
struct PartialEnds {
  rundata::FollowOptions follow;
  double seconds = 5;
  std::function<void(const WindowEnds&)> take;
};

// Replays the run (values.every 0: about 500 steps). A Result that is not
// kDone carries the batch message. partial, for a followed run, takes the
// points as they stand now and then.
summary::Result replay_window_ends(const tables::CountsValues& values,
                                   summary::Progress& progress,
                                   WindowEnds& ends,
                                   const PartialEnds* partial = nullptr);
// The same points of the genotypes (values.genotypes is not read), through
// history's run tracker: each window end takes only the genotypes alive,
// and no block is sorted, so windows of a million cost little more than the
// replay. The last point is the last event's time.
// With `kept`, the tracker is left there as the run ends, for what else
// needs the genotypes' lives (one replay for all of them). partial, as
// above.
summary::Result replay_genotype_ends(const tables::CountsValues& values,
                                     summary::Progress& progress,
                                     WindowEnds& ends,
                                     history::RunTracker* kept = nullptr,
                                     const PartialEnds* partial = nullptr);

}  // namespace plots
