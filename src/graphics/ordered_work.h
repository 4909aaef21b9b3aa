// Jobs run on worker threads whose results are taken in the order the jobs
// were given: the animation encodes its frames so, and writes them in frame
// order. With no threads each job runs when it is given. There is one
// caller: it gives the jobs and takes the results. Start at submit.
#pragma once

#include <condition_variable>
#include <deque>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace graphics {

class OrderedWork {
 public:
  using Job = std::function<std::string()>;
  using Take = std::function<void(std::string& result)>;

  // threads: workers (0: none); at most in_flight jobs wait, run or hold
  // their result at once.
  OrderedWork(int threads, int in_flight);
  OrderedWork(const OrderedWork&) = delete;
  OrderedWork& operator=(const OrderedWork&) = delete;
  // Waits for the jobs that run; results not taken are dropped.
  ~OrderedWork();

  // Hands the results that are done to take, in order, waiting for the
  // oldest while in_flight are there; then gives the job.
  void submit(Job job, const Take& take);
  // Hands every result to take, in order, waiting for each.
  void finish(const Take& take);

 private:
  struct Entry {
    Job job;             // empty once started
    std::string result;  // what it gave
    bool done = false;   // result holds it
  };
  // Hands out done results from the front; waits while more than keep remain.
  void take_front(const Take& take, std::size_t keep);
  void worker_loop();

  std::deque<Entry> entries_;     // not yet taken, in the order given
  std::size_t started_ = 0;       // entries_ at the front that were taken up (or are done)
  std::size_t in_flight_;         // most entries at once
  std::mutex mutex_;              // guards entries_, started_ and stop_
  std::condition_variable work_;  // a job waits, or stop
  std::condition_variable done_;  // a job is done
  bool stop_ = false;             // the workers end
  std::vector<std::thread> threads_;
};

}  // namespace graphics
