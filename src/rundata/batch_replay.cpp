// Decoding files ahead on worker threads. A job holds one whole file and
// its decoded events; the main thread completes the events in file order
// (inherited fields, absolute time) and hands them out. Time adds up
// because deltas carry whole millions, so a file's events can be timed
// from 0 and shifted afterwards.
#include "rundata/batch_replay.h"

#include <sched.h>
#include <sys/stat.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

#include "platform/files/paths.h"
#include "rundata/later_lines.h"
#include "rundata/series_file.h"

namespace rundata {

namespace {

constexpr std::uint64_t kMillion = 1000000;
// Files larger than this are read in order with the plain Replay, so that
// memory stays bounded whatever the files hold.
constexpr std::size_t kMaxJobFile = 64 << 20;

}  // namespace

struct BatchReplay::Job {
  enum class State { kWaiting, kRunning, kDone };
  enum class Result { kDecoded, kMissing, kEmpty, kIrregular, kUnreadable };

  int number = 0;                 // file number in the series
  std::string path;               // resolved path of the file
  int genotypes = 0;              // the label flag the file was decoded under
  State state = State::kWaiting;  // guarded by the replay's mutex
  Result result = Result::kDecoded;
  LaterLines decoded;      // the events, time counted from the file's start
  std::vector<char> text;  // the file, padded for read-ahead
};

namespace {

using Job = BatchReplay::Job;

void decode_job(Job& job) {
  std::size_t size = 0;
  switch (read_whole_series_file(job.path, kMaxJobFile, kLaterLinesPadding, job.text, size)) {
    case WholeFile::kRead:
      break;
    case WholeFile::kMissing:
      job.result = Job::Result::kMissing;
      return;
    case WholeFile::kEmpty:
      job.result = Job::Result::kEmpty;
      return;
    case WholeFile::kTooLarge:
      job.result = Job::Result::kIrregular;  // read it in order
      return;
    case WholeFile::kUnreadable:
      job.result = Job::Result::kUnreadable;
      return;
  }
  job.result = decode_later_lines(job.text.data(), size, job.genotypes, job.decoded)
                   ? Job::Result::kDecoded
                   : Job::Result::kIrregular;
}

}  // namespace

// The CPUs this process may run on (taskset, a container's cpuset), which
// hardware_concurrency does not see; every CPU of the machine otherwise.
unsigned usable_cpus() {
  cpu_set_t set;
  CPU_ZERO(&set);
  if (sched_getaffinity(0, sizeof set, &set) == 0) {
    int n = CPU_COUNT(&set);
    if (n > 0) {
      return static_cast<unsigned>(n);
    }
  }
  return std::max(1u, std::thread::hardware_concurrency());
}

BatchReplay::BatchReplay(int workers) {
  unsigned cpus = usable_cpus();
  if (workers == kNoThreads || (workers == 0 && cpus == 1)) {
    workers_ = 0;
  } else {
    workers_ = workers > 0 ? workers : static_cast<int>(std::clamp(cpus - 1, 1u, 6u));
  }
}

BatchReplay::~BatchReplay() {
  {
    std::lock_guard<std::mutex> lock(mutex_);
    stop_ = true;
  }
  work_.notify_all();
  for (std::thread& t : threads_) {
    t.join();
  }
}

void BatchReplay::worker_loop() {
  std::unique_lock<std::mutex> lock(mutex_);
  for (;;) {
    work_.wait(lock, [&] {
      return stop_ || std::any_of(queue_.begin(), queue_.end(),
                                  [](const auto& j) { return j->state == Job::State::kWaiting; });
    });
    if (stop_) {
      return;
    }
    auto it = std::find_if(queue_.begin(), queue_.end(),
                           [](const auto& j) { return j->state == Job::State::kWaiting; });
    std::shared_ptr<Job> job = *it;
    job->state = Job::State::kRunning;
    lock.unlock();
    decode_job(*job);
    lock.lock();
    job->state = Job::State::kDone;
    done_.notify_all();
  }
}

bool BatchReplay::open(std::string_view directory, std::string_view first_name) {
  drain();
  directory_ = directory;
  first_name_ = first_name;
  base_ = series_base_name(first_name);
  ended_ = false;
  current_.reset();
  previous_.reset();
  seq_.genotypes = 0;
  seq_.lo = last_out();
  if (!seq_.open_file(directory, first_name)) {
    return false;
  }
  seq_.first = 1;
  number_ = 1;
  next_dispatch_ = 2;
  return true;
}

// Keeps a file queued for every worker and two more, in file order: enough
// to keep them busy, few enough to bound memory.
void BatchReplay::dispatch() {
  if (threads_.empty()) {
    for (int i = 0; i < workers_; ++i) {  // none on one CPU: take() decodes
      threads_.emplace_back([this] { worker_loop(); });
    }
  }
  std::lock_guard<std::mutex> lock(mutex_);
  const std::size_t ahead = workers_ == 0 ? 1 : static_cast<std::size_t>(workers_ + 2);
  while (queue_.size() < ahead) {
    std::shared_ptr<Job> job;
    if (spare_.empty()) {
      job = std::make_shared<Job>();
    } else {
      job = std::move(spare_.back());
      spare_.pop_back();
      job->decoded.events.clear();
      job->state = Job::State::kWaiting;
    }
    job->number = next_dispatch_++;
    job->path = files::series_file(directory_, base_, job->number);
    job->genotypes = seq_.genotypes;
    queue_.push_back(std::move(job));
  }
  work_.notify_all();
}

// Keeps a finished job's buffers for a later file: memory then stays what
// the first files needed, however long the series.
void BatchReplay::recycle(std::shared_ptr<Job> job) {
  if (job != nullptr && job.use_count() == 1) {
    spare_.push_back(std::move(job));
  }
}

// Waits for every queued job and forgets them: the label flag they were
// decoded under is no longer the series'.
void BatchReplay::drain() {
  std::unique_lock<std::mutex> lock(mutex_);
  done_.wait(lock, [&] {
    return std::none_of(queue_.begin(), queue_.end(),
                        [](const auto& j) { return j->state == Job::State::kRunning; });
  });
  for (auto& job : queue_) {
    recycle(std::move(job));
  }
  queue_.clear();
}

std::shared_ptr<BatchReplay::Job> BatchReplay::take() {
  std::unique_lock<std::mutex> lock(mutex_);
  std::shared_ptr<Job> job = queue_.front();
  if (workers_ == 0) {
    // No threads: the job is decoded here, when its events are wanted.
    job->state = Job::State::kRunning;
    lock.unlock();
    decode_job(*job);
    lock.lock();
    job->state = Job::State::kDone;
  }
  done_.wait(lock, [&] { return job->state == Job::State::kDone; });
  queue_.pop_front();
  return job;
}

// Opens a numbered file for the plain Replay. A missing or empty file ends
// the series, as Series would end it.
BatchReplay::Start BatchReplay::start_file(int number) {
  std::string name = base_ + "." + std::to_string(number);
  std::string path = files::series_file(directory_, base_, number);
  switch (find_series_file(path)) {
    case Found::kMissing:
      return Start::kEnded;
    case Found::kUnreadable:
      return Start::kUnreadable;
    case Found::kPlain:
      if (struct stat st {}; ::stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode) &&
                             st.st_size == 0) {
        return Start::kEnded;
      }
      break;
    case Found::kCompressed:
      if (SeriesFile file; file.open(path)) {
        char byte;
        if (file.read(&byte, 1) == 0) {
          return Start::kEnded;  // nothing inside
        }
      }
      break;
  }
  number_ = number;
  next_dispatch_ = number + 1;
  return seq_.open_file(directory_, name) ? Start::kOpened : Start::kUnreadable;
}

// The plain Replay goes on with file number, or the series ends there.
Step BatchReplay::continue_with(int number) {
  switch (start_file(number)) {
    case Start::kOpened:
      return Step::kEvent;  // not handed out: the caller reads on
    case Start::kEnded:
      ended_ = true;
      return Step::kEnd;
    case Start::kUnreadable:
      break;
  }
  ended_ = true;
  number_ = 0;
  const std::string name = base_ + "." + std::to_string(number);
  const bool compressed =
      find_series_file(files::series_file(directory_, base_, number)) == Found::kCompressed;
  return seq_.fail("cannot read " + name + (compressed ? std::string(kGzipSuffix) : ""));
}

Step BatchReplay::next_sequential() {
  Step step = seq_.next();
  if (step == Step::kEvent) {
    one_.assign(1, seq_.lo);
    batch_ = one_;
  }
  return step;
}

Step BatchReplay::next() {
  for (;;) {
    if (ended_ || seq_.failed()) {
      return Step::kEnd;
    }
    if (number_ != 0) {
      Step step = next_sequential();
      if (step != Step::kEnd) {
        return step;
      }
      // This file is done. Until an event has been read the next file must
      // be read in order too, because its first event sets the label flag.
      int next = number_ + 1;
      number_ = 0;
      if (seq_.first) {
        if (Step s = continue_with(next); s != Step::kEvent) {
          return s;
        }
        continue;
      }
      drain();
      next_dispatch_ = next;
      dispatch();
    }
    std::shared_ptr<Job> job = take();
    switch (job->result) {
      case Job::Result::kMissing:
      case Job::Result::kEmpty:
        ended_ = true;
        drain();
        return Step::kEnd;
      case Job::Result::kUnreadable:
      case Job::Result::kIrregular:
        drain();
        if (Step s = continue_with(job->number); s != Step::kEvent) {
          return s;
        }
        continue;
      case Job::Result::kDecoded:
        break;
    }
    if (job->genotypes != seq_.genotypes) {
      drain();
      if (Step s = continue_with(job->number); s != Step::kEvent) {
        return s;
      }
      continue;
    }
    dispatch();
    // Complete the events from the record before them: the fields the
    // first lines left out, and the time from the file's start.
    last_out& prev = seq_.lo;
    std::vector<last_out>& ev = job->decoded.events;
    for (std::size_t i = 0; i < job->decoded.known[0]; ++i) {
      ev[i].bd = prev.bd;
    }
    for (std::size_t i = 0; i < job->decoded.known[1]; ++i) {
      ev[i].size = prev.size;
    }
    for (std::size_t i = 0; i < job->decoded.known[2]; ++i) {
      std::memcpy(ev[i].label, prev.label, sizeof prev.label);
    }
    // The record's time is brought below a million first (a fragment header
    // may leave it above); then each sum carries at most one.
    const std::uint64_t base = std::uint64_t{prev.ctime} * kMillion + prev.time;
    const auto base_ctime = static_cast<std::uint32_t>(base / kMillion);
    const auto base_time = static_cast<std::uint32_t>(base % kMillion);
    for (last_out& e : ev) {
      const std::uint32_t t = base_time + e.time;
      const std::uint32_t carry = t >= kMillion ? 1 : 0;
      e.time = t - carry * static_cast<std::uint32_t>(kMillion);
      e.ctime += base_ctime + carry;
    }
    if (ev.empty()) {
      continue;  // a file of blank lines
    }
    seq_.lo = ev.back();
    recycle(std::move(previous_));
    previous_ = std::move(current_);
    current_ = std::move(job);
    batch_ = current_->decoded.events;
    return Step::kEvent;
  }
}

}  // namespace rundata
