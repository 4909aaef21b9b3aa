// The events of a replay, one at a time, over either replay of the run
// data: the plain Replay at the console, where any event may be shown, or
// headless the BatchReplay whose batches worker threads decode ahead. Setting
// the clock between two events is exact in both, except in the middle of a
// batch, where a clock that really moves is refused: the caller then replays
// again event by event. A line outside the format or a file that cannot be
// read ends the stream, and failed() and error() say so.
#pragma once

#include <functional>
#include <memory>
#include <span>
#include <string>

#include "rundata/event_replay.h"
#include "rundata/follow_replay.h"

namespace displays {

class EventStream {
 public:
  explicit EventStream(bool batched);
  // The events of a run followed as it is written (rundata/follow_replay.h).
  explicit EventStream(rundata::FollowOptions follow);
  EventStream(const EventStream&) = delete;
  EventStream& operator=(const EventStream&) = delete;
  ~EventStream();

  // Opens the series; false when its first file cannot be opened.
  bool open(const std::string& directory, const std::string& first_name);
  // kEvent: event() holds the next event. kHeader: header() holds it, the
  // clock stands at its time, and skip_header() passes over its population
  // lines (they do not change the counts). kEnd, kBad as in EventReplay.
  rundata::Step next();
  const rundata::last_out& event() const { return *event_; }
  const rundata::FragmentHeader& header() const { return replay_->header(); }
  void skip_header();
  // The same, handing each population line to each.
  void skip_header(const std::function<void(const rundata::PopulationLine&)>& each);
  // The follower, for a followed run; null otherwise.
  rundata::FollowReplay* follower() const { return follower_; }
  // The events after event() in its batch, which a caller may take as a run
  // with advance() instead of one next() each; event() is then the last.
  std::span<const rundata::last_out> rest() const { return batch_.subspan(pos_); }
  void advance(std::size_t n);
  // The time the following events count on from. False, and nothing
  // changed, when the current batch goes on and the time is not the event's.
  bool set_clock(std::uint32_t ctime, std::uint32_t time);
  // Ends the replay (a read-ahead replay's workers with it).
  void close();
  // After kEnd: whether the series ended because a file could not be read,
  // and error() says which.
  bool failed() const { return failed_; }
  const std::string& error() const { return last_bad_; }

 private:
  rundata::Step next_step();

  std::unique_ptr<rundata::EventReplay> replay_;  // the series, plain, read ahead or followed
  rundata::FollowReplay* follower_ = nullptr;     // replay_ when it follows the run
  std::span<const rundata::last_out> batch_;      // the events of the last step
  std::size_t pos_ = 0;                           // next event of batch_
  const rundata::last_out* event_ = nullptr;      // the event last handed out
  std::string last_bad_;                          // the last kBad's message
  bool failed_ = false;                           // the series ended at a bad line or file
};

}  // namespace displays
