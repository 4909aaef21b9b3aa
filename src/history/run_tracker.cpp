// Genotypes are found by direct index, size then label number, so an event
// costs two array reads however many genotypes the run has met; a size's
// table of 17,577 slots is made when its first genotype is met. A size's
// genotypes take neighbouring label numbers, so its table's few cache
// lines in use stay near.
#include "history/run_tracker.h"

#include <memory>
#include <tuple>

#include "history/messages.h"
#include "rundata/batch_replay.h"
#include "rundata/break_line.h"
#include "summary/genotype_counts.h"
#include "summary/messages.h"

namespace history {
namespace {

constexpr int kLabels = 17577;  // label numbers 0 to 17,576

std::uint64_t time_of(const rundata::last_out& e) {
  return rundata::clock_instant(e);
}

}  // namespace

GenotypeRun& RunTracker::slot(std::int32_t size, std::int32_t label) {
  const auto s = static_cast<std::size_t>(size);
  if (s >= by_size_.size()) {
    by_size_.resize(s + 1);
  }
  std::unique_ptr<int[]>& labels = by_size_[s];
  if (labels == nullptr) {
    labels = std::make_unique<int[]>(kLabels);
  }
  int& at = labels[static_cast<std::size_t>(label)];
  if (at == 0) {
    GenotypeRun g;
    g.size = size;
    g.label = label;
    runs_.push_back(g);
    alive_at_.push_back(-1);
    at = static_cast<int>(runs_.size());
  }
  return runs_[static_cast<std::size_t>(at - 1)];
}

const GenotypeRun* RunTracker::find(std::int32_t size, std::int32_t label) const {
  const auto s = static_cast<std::size_t>(size);
  if (size < 0 || label < 0 || label >= kLabels || s >= by_size_.size() || by_size_[s] == nullptr) {
    return nullptr;
  }
  const int at = by_size_[s][static_cast<std::size_t>(label)];
  return at == 0 ? nullptr : &runs_[static_cast<std::size_t>(at - 1)];
}

void RunTracker::comes_alive(GenotypeRun& g) {
  const auto index = static_cast<std::size_t>(&g - runs_.data());
  if (g.ever_alive) {
    ++g.extinctions;
  }
  g.ever_alive = true;
  alive_at_[index] = static_cast<int>(alive_.size());
  alive_.push_back(static_cast<int>(index));
}

void RunTracker::dies_out(GenotypeRun& g, std::uint64_t time) {
  const auto index = static_cast<std::size_t>(&g - runs_.data());
  g.last_gone = time;
  const int at = alive_at_[index];
  alive_[static_cast<std::size_t>(at)] = alive_.back();
  alive_at_[static_cast<std::size_t>(alive_.back())] = at;
  alive_.pop_back();
  alive_at_[index] = -1;
}

// Every count goes through here or count(), so a genotype's peak is never
// below its count.
void RunTracker::change(GenotypeRun& g, std::int64_t to, std::uint64_t time) {
  if (to > 0 && g.count <= 0) {
    comes_alive(g);
  } else if (to <= 0 && g.count > 0) {
    dies_out(g, time);
  }
  if (to > g.peak) {
    g.peak = to;
    g.peak_time = time;
  }
  living_ += to - g.count;
  g.count = to;
}

// change() for a step of one: a birth makes it alive from 0, a death ends
// it from 1 and never raises its peak.
[[gnu::always_inline]] inline void RunTracker::count(GenotypeRun& g, const rundata::last_out& e) {
  const std::uint64_t time = time_of(e);
  if (e.bd == 'b') {
    ++g.births;
    if (!g.first_birth) {
      g.first_birth = time;
    }
    if (g.count == 0) [[unlikely]] {
      comes_alive(g);
    }
    ++g.count;
    ++living_;
    if (g.count > g.peak) {
      g.peak = g.count;
      g.peak_time = time;
    }
  } else {
    if (g.count == 1) [[unlikely]] {
      dies_out(g, time);
    }
    --g.count;
    --living_;
  }
}

// The genotype of an event as an index into runs_, -1 for an unlabelled
// or unreadable label, which is not counted.
[[gnu::always_inline]] inline std::int32_t RunTracker::genotype_of(const rundata::last_out& e) {
  const int label = summary::Lbl2Int(e.label);
  if (label <= 0) {
    return -1;
  }
  if (e.size < by_size_.size() && by_size_[e.size] != nullptr) {
    const int at = by_size_[e.size][static_cast<std::size_t>(label)];
    if (at != 0) {
      return at - 1;
    }
  }
  return static_cast<std::int32_t>(&slot(e.size, label) - runs_.data());
}

void RunTracker::event(const rundata::last_out& e) {
  const std::int32_t at = genotype_of(e);
  if (at >= 0) {
    count(runs_[static_cast<std::size_t>(at)], e);
  }
}

void RunTracker::begin_population(std::uint64_t time) {
  for (GenotypeRun& g : runs_) {
    if (g.count != 0) {
      change(g, 0, time);
    }
  }
}

void RunTracker::population(const rundata::PopulationLine& p, std::uint64_t time) {
  const int label = summary::Lbl2Int(p.label);
  if (label <= 0 || p.size < 0 || p.size > UINT16_MAX) {
    return;
  }
  GenotypeRun& g = slot(p.size, label);
  change(g, g.count + p.count, time);
}

const GenotypeRun* RunTracker::dominant() const {
  const GenotypeRun* best = nullptr;
  for (const GenotypeRun& g : runs_) {
    if (g.count > 0 && (best == nullptr || std::tie(best->count, g.size, g.label) <
                                               std::tie(g.count, best->size, best->label))) {
      best = &g;
    }
  }
  return best;
}

summary::Result track_run(const RunValues& values,
                          summary::Progress& progress,
                          RunTracker& tracker,
                          const WindowEnd& window_end,
                          const WindowEnd& first_start,
                          rundata::EventReplay* source) {
  rundata::BatchReplay read_ahead;
  rundata::EventReplay& r = source != nullptr ? *source : read_ahead;
  if (!r.open(values.directory, values.input)) {
    return summary::fail(summary::Outcome::kInputMissing, summary::kInputNotFound);
  }
  const bool windows = values.every > 0 && window_end;
  std::int64_t upcount = values.every;  // the next window's end, millions
  std::uint64_t c = 0;                  // events read
  std::uint64_t last = 0;               // the time of the last event or header
  std::uint64_t opened = 0;             // where the window under way started
  bool labels_checked = false;
  bool stopped = false;  // the events after stop_at are not wanted
  while (!stopped) {
    const rundata::Step step = r.next();
    if (step == rundata::Step::kEnd) {
      break;
    }
    if (step == rundata::Step::kBad) {
      return summary::fail(summary::Outcome::kBadInput, r.error());
    }
    if (step == rundata::Step::kHeader) {
      const std::uint64_t time = time_of(r.record());
      if (values.stop_at && time > *values.stop_at) {
        break;
      }
      if (windows && c != 0) {
        window_end(time, tracker);
      }
      opened = time;
      tracker.begin_population(time);
      for (std::int32_t i = 0; i < r.header().num_sp; ++i) {
        rundata::PopulationLine p;
        if (!r.population(p)) {
          return summary::fail(summary::Outcome::kBadInput, r.error());
        }
        tracker.population(p, time);
      }
      while (windows && upcount < r.record().ctime) {
        upcount += values.every;
      }
      last = time;
      continue;
    }
    if (!labels_checked) {
      if (r.labels() == 0) {
        return summary::fail(summary::Outcome::kBadInput, kNoLabels);
      }
      labels_checked = true;
      if (first_start) {
        first_start(last, tracker);
      }
    }
    const std::span<const rundata::last_out> batch = r.events();
    for (std::size_t i = (100 - c % 100) % 100; i < batch.size(); i += 100) {
      progress.show_time(batch[i].ctime, batch[i].time);
    }
    for (const rundata::last_out& e : batch) {
      const std::uint64_t time = time_of(e);
      if (values.stop_at && time > *values.stop_at) {
        stopped = true;
        break;
      }
      // At most one window ends at an event, however far it jumped: at the
      // threshold, or at the event where it passed the next threshold too
      // or the threshold is no later than the window opened (as Run Info's
      // windows do).
      if (windows && upcount <= e.ctime) {
        const std::uint64_t threshold =
            rundata::clock_instant(static_cast<std::uint64_t>(upcount), 0);
        opened = e.ctime >= upcount + values.every || threshold <= opened ? time : threshold;
        upcount += values.every;
        window_end(opened, tracker);
      }
      tracker.event(e);
      last = time;
      ++c;
    }
  }
  progress.done();
  if (windows) {
    window_end(last, tracker);
  }
  summary::Result res;
  res.events = c;
  res.genotypes = r.labels();
  return res;
}

}  // namespace history
