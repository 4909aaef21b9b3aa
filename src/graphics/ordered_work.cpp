// The worker pool of OrderedWork. Entries stay in a deque in the order
// given; a worker takes up the first one not started, and take_front hands out
// finished entries from the front only, so results leave in order.
#include "graphics/ordered_work.h"

#include <algorithm>

namespace graphics {

OrderedWork::OrderedWork(int threads, int in_flight)
    : in_flight_(static_cast<std::size_t>(std::max(in_flight, 1))) {
  for (int i = 0; i < threads; ++i) {
    threads_.emplace_back([this] { worker_loop(); });
  }
}

OrderedWork::~OrderedWork() {
  {
    std::lock_guard<std::mutex> lock(mutex_);
    stop_ = true;
  }
  work_.notify_all();
  for (std::thread& t : threads_) {
    t.join();
  }
}

void OrderedWork::submit(Job job, const Take& take) {
  take_front(take, in_flight_ - 1);
  if (threads_.empty()) {
    entries_.push_back(Entry{{}, job(), true});
    ++started_;
    return;
  }
  {
    std::lock_guard<std::mutex> lock(mutex_);
    entries_.push_back(Entry{std::move(job), {}, false});
  }
  work_.notify_one();
}

void OrderedWork::finish(const Take& take) {
  take_front(take, 0);
}

void OrderedWork::take_front(const Take& take, std::size_t keep) {
  std::unique_lock<std::mutex> lock(mutex_);
  while (!entries_.empty()) {
    if (!entries_.front().done) {
      if (entries_.size() <= keep) {
        return;
      }
      done_.wait(lock, [this] { return entries_.front().done; });
    }
    std::string result = std::move(entries_.front().result);
    entries_.pop_front();
    --started_;
    lock.unlock();
    take(result);
    lock.lock();
  }
}

void OrderedWork::worker_loop() {
  std::unique_lock<std::mutex> lock(mutex_);
  for (;;) {
    work_.wait(lock, [this] { return stop_ || started_ < entries_.size(); });
    if (stop_) {
      return;
    }
    Entry& entry = entries_[started_++];
    Job job = std::move(entry.job);
    lock.unlock();
    std::string result = job();
    lock.lock();
    // The entry is still there: only finished entries are taken, and a
    // deque keeps its elements in place when its ends change.
    entry.result = std::move(result);
    entry.done = true;
    done_.notify_all();
  }
}

}  // namespace graphics
