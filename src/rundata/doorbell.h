// How the replay's threads wait for one another. Waking a sleeping thread
// can cost a millisecond on a virtual machine, more than the work between
// two hand-overs, so a waiter that has a CPU to itself first spins for a few
// microseconds, and a thread that made progress takes the lock and wakes
// only when somebody sleeps. The state a waiter looks at is kept in atomics
// written with the default (sequentially consistent) order: that order is
// what makes "nobody sleeps" a safe reason not to wake.
#pragma once

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <mutex>

namespace rundata {

class Doorbell {
 public:
  explicit Doorbell(bool spin = false) : spin_(spin) {}
  Doorbell(const Doorbell&) = delete;
  Doorbell& operator=(const Doorbell&) = delete;

  void set_spin(bool spin) { spin_ = spin; }

  // Returns once ready() holds; ready() reads the atomics that ring()'s
  // callers change first.
  template <typename Ready>
  void wait(Ready ready) {
    if (ready() || (spin_ && spin_for(ready))) {
      return;
    }
    std::unique_lock<std::mutex> lock(mutex_);
    sleepers_.fetch_add(1);
    while (!ready()) {
      cv_.wait(lock);
    }
    sleepers_.fetch_sub(1);
  }

  // After a change a waiter may be waiting for.
  void ring() {
    if (sleepers_.load() > 0) {
      std::lock_guard<std::mutex> lock(mutex_);
      cv_.notify_all();
    }
  }

 private:
  // Long enough to cover the gap between two batches of a busy pipeline,
  // short enough that a waiter that waits long sleeps almost all of it.
  static constexpr std::chrono::microseconds kSpin{40};

  template <typename Ready>
  bool spin_for(Ready ready) {
    const auto start = std::chrono::steady_clock::now();
    for (unsigned i = 1;; ++i) {
      if (ready()) {
        return true;
      }
      if (i % 32 == 0 && std::chrono::steady_clock::now() - start > kSpin) {
        return false;
      }
#if defined(__x86_64__) || defined(__i386__)
      __builtin_ia32_pause();
#endif
    }
  }

  bool spin_;                     // spin before sleeping
  std::atomic<int> sleepers_{0};  // threads asleep on cv_, or about to be
  std::mutex mutex_;              // held from the last look at the state to sleeping
  std::condition_variable cv_;    // rung when sleepers_ is not 0
};

}  // namespace rundata
