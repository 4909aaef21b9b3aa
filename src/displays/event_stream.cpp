// Event streams over the two replays of the run data.
#include "displays/event_stream.h"

namespace displays {

EventStream::EventStream(bool batched) : batched_(batched) {
  if (batched_) {
    ahead_ = std::make_unique<rundata::BatchReplay>();
  }
  event_ = &plain_.lo;
}

EventStream::~EventStream() = default;

bool EventStream::open(const std::string& directory, const std::string& first_name) {
  return batched_ ? ahead_->open(directory, first_name) : plain_.open(directory, first_name);
}

rundata::last_out& EventStream::record() {
  return batched_ ? ahead_->record() : plain_.lo;
}

rundata::Step EventStream::next() {
  rundata::Step step = next_step();
  if (step != rundata::Step::kBad) {
    return step;
  }
  last_bad_ = batched_ ? ahead_->error() : plain_.error();
  if (batched_ ? ahead_->failed() : plain_.failed()) {
    failed_ = true;  // a file the replay cannot read: the series ends here
    return rundata::Step::kEnd;
  }
  return step;
}

rundata::Step EventStream::next_step() {
  if (!batched_) {
    event_ = &plain_.lo;
    return plain_.next();
  }
  if (pos_ < batch_.size()) {
    event_ = &batch_[pos_++];
    return rundata::Step::kEvent;
  }
  rundata::Step step = ahead_->next();
  batch_ = {};
  pos_ = 0;
  if (step == rundata::Step::kEvent) {
    batch_ = ahead_->batch();
    event_ = &batch_[pos_++];
  } else {
    event_ = &ahead_->record();
  }
  return step;
}

const rundata::FragmentHeader& EventStream::header() const {
  return batched_ ? ahead_->header() : plain_.header();
}

void EventStream::skip_header() {
  rundata::last_out& lo = record();
  lo.ctime = header().ctime;
  lo.time = header().time;
  rundata::PopulationLine skipped;
  for (int i = 0; i < header().num_sp; ++i) {
    if (!(batched_ ? ahead_->population(skipped) : plain_.population(skipped))) {
      break;
    }
  }
}

bool EventStream::set_clock(std::uint32_t ctime, std::uint32_t time) {
  if (batched_ && pos_ < batch_.size()) {
    return event_->ctime == ctime && event_->time == time;
  }
  rundata::last_out& lo = record();
  lo.ctime = ctime;
  lo.time = time;
  return true;
}

void EventStream::close() {
  batch_ = {};
  pos_ = 0;
  event_ = &plain_.lo;
  ahead_.reset();  // its workers end with it
  batched_ = false;
  plain_.series.close();
}

}  // namespace displays
