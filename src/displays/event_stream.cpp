// Event streams over the two replays of the run data: both hand out their
// events as a span (the plain replay a span of one), which the stream hands
// on one event at a time.
#include "displays/event_stream.h"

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
    event_ = &batch_[pos_++];
  } else {
    event_ = &replay_->record();
  }
  return step;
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

bool EventStream::set_clock(std::uint32_t ctime, std::uint32_t time) {
  if (pos_ < batch_.size()) {
    return event_->ctime == ctime && event_->time == time;
  }
  rundata::last_out& lo = replay_->record();
  lo.ctime = ctime;
  lo.time = time;
  return true;
}

void EventStream::close() {
  batch_ = {};
  pos_ = 0;
  replay_ = std::make_unique<rundata::Replay>();  // the old replay, and its workers, end here
  follower_ = nullptr;
  event_ = &replay_->record();
}

}  // namespace displays
