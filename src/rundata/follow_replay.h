// The replay of a run that is still being written: the plain Replay over a
// followed Series, one event a step, so that every step is as fresh as the
// files are. It ends (kEnd) when the follow does: the caller's stop, the
// idle time, or trouble() in the run. Start at FollowReplay::next.
#pragma once

#include <cstdint>

#include "rundata/follow.h"
#include "rundata/series.h"

namespace rundata {

class FollowReplay final : public EventReplay {
 public:
  explicit FollowReplay(FollowOptions options) : follow_(std::move(options)) {
    replay_.series.follow(&follow_);
  }

  // Waits for the first file while it is not there; false when the follow
  // ended first.
  bool open(std::string_view directory, std::string_view first_name) override {
    return replay_.open(directory, first_name);
  }
  Step next() override {
    // A run read from its start may take long to catch up with: the stop is
    // asked now and then on the way, not only at the waits.
    if (++steps_ % kStopEvery == 0 && follow_.stop_asked()) {
      return Step::kEnd;
    }
    return replay_.next();
  }
  std::span<const last_out> events() const override { return replay_.events(); }
  last_out& record() override { return replay_.record(); }
  int& labels() override { return replay_.labels(); }
  const FragmentHeader& header() const override { return replay_.header(); }
  bool population(PopulationLine& p) override { return replay_.population(p); }
  void refuse_population() override { replay_.refuse_population(); }
  const std::string& error() const override { return replay_.error(); }
  bool failed() const override { return replay_.failed(); }

  // Why the run went wrong under the follow, or empty (follow.h).
  const std::string& trouble() const { return follow_.trouble(); }
  // Whether a line of the run has been read.
  bool started() const { return replay_.series.lines_handed() > 0; }
  // About how many lines have been written that the replay has not reached:
  // the bytes not read yet over the mean length of the lines read so far.
  std::uint64_t lines_behind() {
    const Series& s = replay_.series;
    return s.bytes_handed() == 0
               ? 0
               : replay_.series.bytes_behind() * s.lines_handed() / s.bytes_handed();
  }

 private:
  static constexpr std::uint64_t kStopEvery = 1 << 16;  // steps between two asks

  Follow follow_;
  Replay replay_;
  std::uint64_t steps_ = 0;  // steps taken
};

}  // namespace rundata
