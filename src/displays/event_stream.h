// The events of a replay, one at a time, over either replay of the run
// data: the plain Replay at the console, where any event may be shown, or
// headless the BatchReplay whose batches worker threads decode ahead. Setting
// the clock is exact in both: in the middle of a batch, the events decoded
// ahead are moved by the step the clock took, as the plain replay counts
// them on from the new time. A line outside the format or a file that
// cannot be read ends the stream, and failed() and error() say so.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <span>
#include <string>
#include <vector>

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
  // The time the following events count on from, and that of event(), as
  // the plain replay sets its running record (before the first event, or
  // after a header, the clock the next events count on from).
  void set_clock(std::uint32_t ctime, std::uint32_t time);
  // Ends the replay (a read-ahead replay's workers with it).
  void close();
  // After kEnd: whether the series ended because a file could not be read,
  // and error() says which.
  bool failed() const { return failed_; }
  const std::string& error() const { return last_bad_; }

 private:
  rundata::Step next_step();
  // Copies the events of batch_ from first on into moved_, by instructions
  // later, and hands them out from there.
  void move_batch(std::size_t first, std::int64_t by);

  std::unique_ptr<rundata::EventReplay> replay_;  // the series, plain, read ahead or followed
  rundata::FollowReplay* follower_ = nullptr;     // replay_ when it follows the run
  std::span<const rundata::last_out> batch_;      // the events of the last step
  std::size_t pos_ = 0;                           // next event of batch_
  const rundata::last_out* event_ = nullptr;      // the event last handed out
  std::string last_bad_;                          // the last kBad's message
  bool failed_ = false;                           // the series ended at a bad line or file
  // Instructions the clock was moved by inside the read-ahead batches, since
  // the last header: every event handed out after it is moved by as much.
  std::int64_t shift_ = 0;
  std::vector<rundata::last_out> moved_;  // the current batch as moved, while shift_ is set
};

// Runs a replay over the stream: on_header() at each fragment header (which
// must skip its lines), on_event() at each event, until the stream ends or
// on_event() returns false.
template <class OnHeader, class OnEvent>
void event_stream_run(EventStream& stream, OnHeader on_header, OnEvent on_event) {
  for (;;) {
    rundata::Step step = stream.next();
    if (step == rundata::Step::kEnd) {
      return;
    }
    if (step == rundata::Step::kHeader) {
      on_header();
    } else if (!on_event()) {
      return;
    }
  }
}

}  // namespace displays
