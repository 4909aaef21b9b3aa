// The replay hands over windows (and the whole run last); only each
// window's end counts are kept, in one flat array, so that a long run of
// windows of a million instructions stays small, and the windows that do
// not end a step are dropped once the replay is over. A step ends at the
// window before the first that starts at or past the next multiple of it.
#include "plots/window_ends.h"

#include <algorithm>
#include <chrono>
#include <map>
#include <optional>
#include <tuple>

#include "history/run_tracker.h"
#include "plots/ticks.h"
#include "rundata/break_line.h"
#include "rundata/follow_replay.h"

namespace plots {
namespace {

struct Window {
  double start = 0;  // the window's bounds, millions of instructions
  double end = 0;
  std::uint32_t sctime = 0;  // the start's whole millions
  std::size_t first = 0;     // its rows in Collected::rows
  std::size_t count = 0;
};

struct Collected {
  std::vector<Window> windows;
  std::vector<ClassCount> rows;         // every window's end counts, one after the other
  std::vector<ClassCount> first_begin;  // the first window's classes with their counts at its start
  std::vector<ClassCount> peaks;        // the whole run: each class with its highest count
};

// The windows that start a step, the first included.
std::vector<std::size_t> step_starts(const std::vector<Window>& windows, long every, bool merge) {
  std::vector<std::size_t> starts;
  StepRule rule(every, merge);
  for (std::size_t i = 0; i < windows.size(); ++i) {
    if (rule.starts_step(windows[i].sctime)) {
      starts.push_back(i);
    }
  }
  return starts;
}

void add_point(WindowEnds& ends, double time, const ClassCount* rows, std::size_t count) {
  ends.times.push_back(time);
  ends.rows.insert(ends.rows.end(), rows, rows + count);
  ends.first.push_back(ends.rows.size());
}

void fill(WindowEnds& ends, const Collected& c, const std::vector<std::size_t>& starts) {
  ends.first.assign(1, 0);
  if (c.windows.empty()) {
    return;
  }
  add_point(ends, c.windows[0].start, c.first_begin.data(), c.first_begin.size());
  for (std::size_t s = 0; s < starts.size(); ++s) {
    // A step ends with the window before the next step's start.
    std::size_t next = s + 1 < starts.size() ? starts[s + 1] : c.windows.size();
    const Window& w = c.windows[next - 1];
    add_point(ends, w.end, c.rows.data() + w.first, w.count);
  }
}

}  // namespace

bool StepRule::starts_step(std::uint32_t sctime) {
  if (!started_) {
    // The first multiple of the step at or past the first window's start.
    started_ = true;
    threshold_ = std::max<std::int64_t>(1, (std::int64_t{sctime} + every_ - 1) / every_) * every_;
    return true;
  }
  if (!merge_) {
    return true;
  }
  if (sctime < threshold_) {
    return false;
  }
  threshold_ += every_;
  return true;
}

long default_step(long millions) {
  return std::max(1L, static_cast<long>(nice_step(static_cast<double>(millions), 500)));
}

// The points of the collected windows: each one's end, or each step's.
void merge_windows(WindowEnds& ends, Collected& c, long every) {
  const bool merge = every == 0;
  ends.every = merge ? 1 : every;
  if (merge && !c.windows.empty()) {
    ends.every = default_step(c.windows.back().sctime - c.windows.front().sctime + 1);
  }
  fill(ends, c, step_starts(c.windows, ends.every, merge));
  ends.peaks = std::move(c.peaks);
}

// Peaks in the order the whole-run block lists its classes: highest first,
// then smaller sizes, then lower labels.
void order_peaks(std::vector<ClassCount>& peaks) {
  std::stable_sort(peaks.begin(), peaks.end(), [](const ClassCount& a, const ClassCount& b) {
    return std::tie(b.count, a.size, a.label) < std::tie(a.count, b.size, b.label);
  });
}

// The peaks of the windows so far, in that order.
std::vector<ClassCount> peaks_so_far(
    const std::map<std::pair<std::int32_t, std::int32_t>, std::int32_t>& highest) {
  std::vector<ClassCount> peaks;
  for (const auto& [cls, count] : highest) {
    if (count > 0) {
      peaks.push_back({cls.first, cls.second, count});
    }
  }
  order_peaks(peaks);
  return peaks;
}

// The genotypes' peaks so far, in that order.
std::vector<ClassCount> tracker_peaks(const history::RunTracker& tracker) {
  std::vector<ClassCount> peaks;
  for (const history::GenotypeRun& g : tracker.genotypes()) {
    if (g.peak > 0) {
      peaks.push_back({g.size, g.label, static_cast<std::int32_t>(g.peak)});
    }
  }
  order_peaks(peaks);
  return peaks;
}

// A followed replay's hand-outs of the points so far: at a window's end,
// once the partial's seconds have passed since the last.
class Handouts {
 public:
  Handouts(const PartialEnds* partial, long every) : partial_(partial), every_(every) {}
  // A window has ended; peaks makes the peaks so far when they are wanted.
  void window_ended(const Collected& c, const std::function<std::vector<ClassCount>()>& peaks) {
    if (partial_ == nullptr || std::chrono::steady_clock::now() - handed_ <
                                   std::chrono::duration<double>(partial_->seconds)) {
      return;
    }
    Collected now = c;
    now.peaks = peaks();
    WindowEnds so_far;
    merge_windows(so_far, now, every_);
    partial_->take(so_far);
    handed_ = std::chrono::steady_clock::now();
  }

 private:
  const PartialEnds* partial_;  // null for a run not followed
  const long every_;            // the step asked for, 0 for the default
  std::chrono::steady_clock::time_point handed_ = std::chrono::steady_clock::now();
};

summary::Result replay_window_ends(const tables::CountsValues& values,
                                   summary::Progress& progress,
                                   WindowEnds& ends,
                                   const PartialEnds* partial) {
  ends = {};
  Collected c;
  std::map<std::pair<std::int32_t, std::int32_t>, std::int32_t> highest;  // followed: peaks so far
  Handouts handouts(partial, values.every);
  tables::CountsValues counts = values;
  if (counts.every == 0) {
    counts.every = 1;
  }
  summary::Result res = tables::counts_replay(
      counts, progress,
      [&](const tables::CountsWindow& w) {
        std::vector<ClassCount>* into = &c.peaks;
        if (w.update != 0) {
          c.windows.push_back({rundata::instant_millions(w.start), rundata::instant_millions(w.end),
                               static_cast<std::uint32_t>(w.start / rundata::kMillion),
                               c.rows.size(), w.rows.size()});
          into = &c.rows;
        }
        bool first = c.windows.size() == 1 && w.update != 0;
        for (const tables::CountRow& r : w.rows) {
          into->push_back({r.size, r.label, w.update == 0 ? r.max : r.end});
          if (first) {
            c.first_begin.push_back({r.size, r.label, r.beg});
          }
          if (partial != nullptr && w.update != 0) {
            std::int32_t& h = highest[{r.size, r.label}];
            h = std::max(h, r.max);
          }
        }
        if (w.update != 0) {
          handouts.window_ended(c, [&] { return peaks_so_far(highest); });
        }
      },
      partial != nullptr ? &partial->follow : nullptr);
  if (res.outcome == summary::Outcome::kDone) {
    merge_windows(ends, c, values.every);
  }
  return res;
}

summary::Result replay_genotype_ends(const tables::CountsValues& values,
                                     summary::Progress& progress,
                                     WindowEnds& ends,
                                     history::RunTracker* kept,
                                     const PartialEnds* partial) {
  ends = {};
  Collected c;
  Handouts handouts(partial, values.every);
  std::uint64_t start = 0;  // the next window's start, instructions
  auto alive = [](const history::RunTracker& t, std::vector<ClassCount>& into) {
    for (int i : t.alive()) {
      const history::GenotypeRun& g = t.genotypes()[static_cast<std::size_t>(i)];
      into.push_back({g.size, g.label, static_cast<std::int32_t>(g.count)});
    }
  };
  auto first_start = [&](std::uint64_t time, const history::RunTracker& t) {
    start = time;
    alive(t, c.first_begin);
  };
  auto window_end = [&](std::uint64_t time, const history::RunTracker& t) {
    c.windows.push_back({rundata::instant_millions(start), rundata::instant_millions(time),
                         static_cast<std::uint32_t>(start / rundata::kMillion), c.rows.size(), 0});
    alive(t, c.rows);
    c.windows.back().count = c.rows.size() - c.windows.back().first;
    start = time;
    handouts.window_ended(c, [&] { return tracker_peaks(t); });
  };
  history::RunValues run{values.directory, values.input, values.every == 0 ? 1 : values.every,
                         std::nullopt};
  history::RunTracker tracker;
  std::optional<rundata::FollowReplay> follower;
  if (partial != nullptr) {
    follower.emplace(partial->follow);
  }
  summary::Result res = history::track_run(run, progress, tracker, window_end, first_start,
                                           follower ? &*follower : nullptr);
  if (follower) {
    res.trouble = follower->trouble();
  }
  if (res.outcome != summary::Outcome::kDone) {
    return res;
  }
  c.peaks = tracker_peaks(tracker);
  merge_windows(ends, c, values.every);
  if (kept != nullptr) {
    *kept = std::move(tracker);
  }
  return res;
}

}  // namespace plots
