// The events of a replay, one at a time: through the plain Replay at the
// console, where any event may be shown, or headless from the batches that
// worker threads decode ahead. Setting the clock between two events is exact
// in both, except in the middle of a batch, where a clock that really moves
// is refused: the caller then replays again event by event. A line outside
// the format is handed out as kBad and passed over by the displays; a file
// that cannot be read ends the stream, and failed() and error() say so.
#pragma once

#include <memory>
#include <span>
#include <string>

#include "rundata/batch_replay.h"
#include "rundata/series.h"

namespace displays {

class EventStream {
 public:
  explicit EventStream(bool batched);
  EventStream(const EventStream&) = delete;
  EventStream& operator=(const EventStream&) = delete;
  ~EventStream();

  // Opens the series; false when its first file cannot be opened.
  bool open(const std::string& directory, const std::string& first_name);
  // kEvent: event() holds the next event. kHeader: header() holds it, and
  // skip_header() sets the clock to its time and passes over its population
  // lines (they do not change the counts). kEnd, kBad as in Replay.
  rundata::Step next();
  const rundata::last_out& event() const { return *event_; }
  const rundata::FragmentHeader& header() const;
  void skip_header();
  // The time the following events count on from. False, and nothing
  // changed, when the current batch goes on and the time is not the event's.
  bool set_clock(std::uint32_t ctime, std::uint32_t time);
  void close();
  // After kEnd: whether the series ended because a file could not be read,
  // and error() says which.
  bool failed() const { return failed_; }
  const std::string& error() const { return last_bad_; }

 private:
  rundata::last_out& record();
  rundata::Step next_step();

  bool batched_;                                 // events come in batches
  rundata::Replay plain_;                        // the series, event by event
  std::unique_ptr<rundata::BatchReplay> ahead_;  // the series, decoded ahead
  std::span<const rundata::last_out> batch_;     // the current batch
  std::size_t pos_ = 0;                          // next event of batch_
  const rundata::last_out* event_ = nullptr;     // the event last handed out
  std::string last_bad_;                         // the last kBad's message
  bool failed_ = false;                          // the series ended at a file it cannot read
};

}  // namespace displays
