// Each genotype's life in a run, from a replay of its break files: births,
// the living count and its peak, extinctions and comebacks, first birth and
// the time it was last seen to die out. The tracker takes the events and
// fragment headers of any EventReplay; track_run drives a BatchReplay
// (or the replay it is given) through it, and can hand the counts over at the end of every window
// of Run Info's rules. Start at track_run().
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "rundata/break_reader.h"
#include "rundata/event_replay.h"
#include "summary/analysis.h"

namespace history {

// One genotype of the run.
struct GenotypeRun {
  std::int32_t size = 0;                     // genome size
  std::int32_t label = 0;                    // label number, "aaa" is 1
  std::int64_t count = 0;                    // living creatures now
  std::uint64_t births = 0;                  // birth events
  std::int64_t peak = 0;                     // highest count
  std::uint64_t peak_time = 0;               // when the peak was first reached, instructions
  std::uint32_t extinctions = 0;             // times its count fell to 0 and it came back
  std::optional<std::uint64_t> first_birth;  // time of its first birth event
  std::optional<std::uint64_t> last_gone;    // when its count last fell to 0
  bool ever_alive = false;                   // had a living creature at some time
  // The death after which it has no living creature to the end; nothing
  // while it is alive (or was never seen).
  std::optional<std::uint64_t> destruction_time() const {
    return count > 0 ? std::nullopt : last_gone;
  }
};

class RunTracker {
 public:
  // An event at the record's time.
  void event(const rundata::last_out& e);
  // A fragment header: every count starts again from the header's lines
  // (call population() for each, after begin_population()).
  void begin_population(std::uint64_t time);
  void population(const rundata::PopulationLine& p, std::uint64_t time);
  // Every genotype seen, in the order first met.
  std::span<const GenotypeRun> genotypes() const { return runs_; }
  // The genotype of that size and label number, or null.
  const GenotypeRun* find(std::int32_t size, std::int32_t label) const;
  // The genotypes with living creatures now, as indexes into genotypes(),
  // in no order: what a replay asking at every window walks.
  std::span<const int> alive() const { return alive_; }
  // Living creatures of every genotype together.
  std::int64_t living() const { return living_; }
  // The genotype with the most living creatures (ties: smaller size, then
  // lower label), or null when nothing lives.
  const GenotypeRun* dominant() const;

 private:
  GenotypeRun& slot(std::int32_t size, std::int32_t label);
  std::int32_t genotype_of(const rundata::last_out& e);
  void count(GenotypeRun& g, const rundata::last_out& e);
  void change(GenotypeRun& g, std::int64_t to, std::uint64_t time);
  void comes_alive(GenotypeRun& g);
  void dies_out(GenotypeRun& g, std::uint64_t time);
  std::vector<GenotypeRun> runs_;  // in the order first met
  // [size][label]: index into runs_ + 1, 0 for none; a size's table is
  // made when its first genotype is met.
  std::vector<std::unique_ptr<int[]>> by_size_;
  std::int64_t living_ = 0;    // sum of the counts
  std::vector<int> alive_;     // indexes into runs_ of the counts above 0
  std::vector<int> alive_at_;  // [run]: its place in alive_, -1 when not there
};

// What a run replay is asked for.
struct RunValues {
  std::string directory;                 // the run directory
  std::string input = "break.1";         // the first file of the series
  long every = 0;                        // window length, millions of instructions; 0: no windows
  std::optional<std::uint64_t> stop_at;  // stop before the first event after this time
};

// Called at the end of each window (by Run Info's rules: before the first
// event at or past the next multiple of every, at a fragment header that
// follows events, and at the end), with the window's end time: the
// threshold, the header's time, the last event's.
using WindowEnd = std::function<void(std::uint64_t time, const RunTracker& tracker)>;

// Replays the run through tracker. A Result that is not kDone says why (a
// missing series, a bad line, a run whose events carry no labels).
// first_start is called once, before the first event, with the time the
// first window starts (0, or the fragment header's before it). source,
// when given, is the replay to read the series with (one not opened yet,
// such as a follower) instead of the read-ahead one.
summary::Result track_run(const RunValues& values,
                          summary::Progress& progress,
                          RunTracker& tracker,
                          const WindowEnd& window_end = {},
                          const WindowEnd& first_start = {},
                          rundata::EventReplay* source = nullptr);

}  // namespace history
