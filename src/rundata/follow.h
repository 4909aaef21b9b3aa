// Following a series that the simulator is still writing: a Series given a
// Follow reads to the end, then waits for the last file to grow or the next
// number to appear instead of ending, hands out only lines that have their
// newline, and waits for the run's directory and first file when they are
// not there yet. The waits are woken by inotify on the run directory, and
// look again every kPollInterval in any case, for file systems where inotify
// sees nothing (NFS written from another host). Start at Follow::wait.
#pragma once

#include <chrono>
#include <cstdint>
#include <functional>
#include <string>

namespace rundata {

// How a follow ends, besides the run's own trouble.
struct FollowOptions {
  // Seconds without growth after which the series counts as finished; 0:
  // never.
  double idle_seconds = 0;
  // Asked at every wait, at least every kPollInterval: true ends the follow
  // at once (Esc in a display, Ctrl-C in a table). A display also redraws
  // its status here.
  std::function<bool()> stop;
};

// The longest a wait sleeps before looking at the files again.
inline constexpr std::chrono::milliseconds kPollInterval{100};

class Follow {
 public:
  explicit Follow(FollowOptions options = {});
  Follow(const Follow&) = delete;
  Follow& operator=(const Follow&) = delete;
  ~Follow();

  // Why a wait ended without news.
  enum class Wait { kAgain, kIdle, kStopped };
  // Sleeps until something changes in the directory, or kPollInterval has
  // passed: kAgain. kIdle once nothing has grown for the idle time,
  // kStopped when the caller's stop says so.
  Wait wait(const std::string& directory);
  // Something new was read: the idle time counts from now.
  void grew();
  // Asks the caller's stop between waits, for a follower still catching up
  // with a long run: true when the follow ends now.
  bool stop_asked();

  // A follow that ended because the run went wrong under it (a file
  // truncated or deleted, a number skipped, the directory removed): the
  // message, the rows read so far being whole. Empty otherwise.
  const std::string& trouble() const { return trouble_; }
  void set_trouble(std::string message) { trouble_ = std::move(message); }
  // Whether the follow ended by the caller's stop or the idle time.
  bool ended() const { return ended_; }

 private:
  void arm(const std::string& directory);

  FollowOptions options_;
  int inotify_ = -1;  // the inotify instance, -1 where there is none
  int watch_ = -1;    // its watch on the run directory, -1 until armed
  std::chrono::steady_clock::time_point last_growth_;  // when something was last read
  std::string trouble_;                                // see trouble()
  bool ended_ = false;                                 // see ended()
};

}  // namespace rundata
