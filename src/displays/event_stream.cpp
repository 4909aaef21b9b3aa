// Event streams over the two replays of the run data: both hand out their
// events as a span (the plain replay a span of one), which the stream hands
// on one event at a time.
#include "displays/event_stream.h"

#include "rundata/break_line.h"

#include "rundata/batch_replay.h"
#include "rundata/series.h"

namespace displays {

EventStream::EventStream(bool batched) {
  if (batched) {
    replay_ = std::make_unique<rundata::BatchReplay>();
  } else {
    replay_ = std::make_unique<rundata::Replay>();
  }
  event_ = &replay_->record();
}

EventStream::EventStream(rundata::FollowOptions follow) {
  auto follower = std::make_unique<rundata::FollowReplay>(std::move(follow));
  follower_ = follower.get();
  replay_ = std::move(follower);
  event_ = &replay_->record();
}

EventStream::~EventStream() = default;

bool EventStream::open(const std::string& directory, const std::string& first_name) {
  return replay_->open(directory, first_name);
}

rundata::Step EventStream::next() {
  rundata::Step step = next_step();
  if (step != rundata::Step::kBad) {
    return step;
  }
  // A line outside the format ends the replay as a file it cannot read
  // does, and as it ends Run Info: what follows cannot be trusted, and the
  // display says where it stopped.
  last_bad_ = replay_->error();
  failed_ = true;
  return rundata::Step::kEnd;
}

rundata::Step EventStream::next_step() {
  if (pos_ < batch_.size()) {
    event_ = &batch_[pos_++];
    return rundata::Step::kEvent;
  }
  rundata::Step step = replay_->next();
  batch_ = {};
  pos_ = 0;
  if (step == rundata::Step::kEvent) {
    batch_ = replay_->events();
    if (shift_ != 0) {
      move_batch(0, shift_);
    }
    event_ = &batch_[pos_++];
  } else {
    if (step == rundata::Step::kHeader) {
      shift_ = 0;  // the header's time is the clock again
    }
    event_ = &replay_->record();
  }
  return step;
}

void EventStream::move_batch(std::size_t first, std::int64_t by) {
  std::vector<rundata::last_out> moved(batch_.begin() + static_cast<std::ptrdiff_t>(first),
                                       batch_.end());
  for (rundata::last_out& e : moved) {
    const std::uint64_t at = rundata::clock_instant(e) + static_cast<std::uint64_t>(by);
    e.ctime = static_cast<std::uint32_t>(at / rundata::kMillion);
    e.time = static_cast<std::uint32_t>(at % rundata::kMillion);
  }
  moved_ = std::move(moved);
  batch_ = moved_;
}

void EventStream::advance(std::size_t n) {
  if (n > 0) {
    pos_ += n;
    event_ = &batch_[pos_ - 1];
  }
}

void EventStream::skip_header() {
  skip_header([](const rundata::PopulationLine&) {});
}

void EventStream::skip_header(const std::function<void(const rundata::PopulationLine&)>& each) {
  rundata::PopulationLine skipped;
  for (int i = 0; i < header().num_sp; ++i) {
    if (!replay_->population(skipped)) {
      break;
    }
    each(skipped);
  }
}

void EventStream::set_clock(std::uint32_t ctime, std::uint32_t time) {
  rundata::last_out& record = replay_->record();
  if (event_ == &record) {
    // The plain replay, or no event of a batch handed out since the start
    // or a header: the next events count on from the record.
    record.ctime = ctime;
    record.time = time;
    return;
  }
  // Inside the read-ahead batches: this event, the rest of its batch and
  // every later one move by the step, as the plain replay's would.
  const std::int64_t step = static_cast<std::int64_t>(rundata::clock_instant(ctime, time)) -
                            static_cast<std::int64_t>(rundata::clock_instant(*event_));
  if (step == 0 && event_->ctime == ctime && event_->time == time) {
    return;
  }
  shift_ += step;
  move_batch(pos_ - 1, step);  // from the events as they stand
  pos_ = 1;
  // The event itself takes the time as given, as the record would.
  moved_[0].ctime = ctime;
  moved_[0].time = time;
  event_ = &moved_[0];
}

void EventStream::close() {
  batch_ = {};
  pos_ = 0;
  shift_ = 0;
  moved_.clear();
  replay_ = std::make_unique<rundata::Replay>();  // the old replay, and its workers, end here
  follower_ = nullptr;
  event_ = &replay_->record();
}

}  // namespace displays
