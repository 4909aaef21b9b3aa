// One inotify watch on the run directory tells of every file in it: growth
// (IN_MODIFY), a new number (IN_CREATE, IN_MOVED_TO), and the directory's
// own removal. The events only wake the waiter; what changed is always read
// from the files themselves, so a missed or merged event costs at most one
// poll interval.
#include "rundata/follow.h"

#include <poll.h>
#include <sys/inotify.h>
#include <unistd.h>

#include <algorithm>
#include <thread>

namespace rundata {
namespace {

constexpr std::uint32_t kWatched = IN_MODIFY | IN_CREATE | IN_MOVED_TO | IN_DELETE | IN_MOVED_FROM |
                                   IN_ATTRIB | IN_CLOSE_WRITE | IN_DELETE_SELF | IN_MOVE_SELF;

}  // namespace

Follow::Follow(FollowOptions options)
    : options_(std::move(options)),
      inotify_(inotify_init1(IN_NONBLOCK | IN_CLOEXEC)),
      last_growth_(std::chrono::steady_clock::now()) {}

Follow::~Follow() {
  if (inotify_ >= 0) {
    ::close(inotify_);
  }
}

void Follow::grew() {
  last_growth_ = std::chrono::steady_clock::now();
}

bool Follow::stop_asked() {
  if (!ended_ && options_.stop && options_.stop()) {
    ended_ = true;
  }
  return ended_;
}

void Follow::arm(const std::string& directory) {
  if (inotify_ >= 0 && watch_ < 0) {
    watch_ = inotify_add_watch(inotify_, directory.empty() ? "." : directory.c_str(), kWatched);
  }
}

Follow::Wait Follow::wait(const std::string& directory) {
  // Armed before the caller's stop runs, so that nothing written meanwhile
  // is missed.
  arm(directory);
  if (options_.stop && options_.stop()) {
    ended_ = true;
    return Wait::kStopped;
  }
  auto slice = kPollInterval;
  if (options_.idle_seconds > 0) {
    const auto idle = std::chrono::duration_cast<std::chrono::milliseconds>(
        std::chrono::duration<double>(options_.idle_seconds));
    const auto quiet = std::chrono::duration_cast<std::chrono::milliseconds>(
        std::chrono::steady_clock::now() - last_growth_);
    if (quiet >= idle) {
      ended_ = true;
      return Wait::kIdle;
    }
    slice = std::min(slice, idle - quiet);
  }
  if (watch_ < 0) {
    std::this_thread::sleep_for(slice);
    return Wait::kAgain;
  }
  pollfd p{inotify_, POLLIN, 0};
  if (::poll(&p, 1, static_cast<int>(slice.count())) > 0) {
    alignas(inotify_event) char events[4096];
    ssize_t n;
    while ((n = ::read(inotify_, events, sizeof events)) > 0) {
      for (ssize_t at = 0; at < n;) {
        const auto* e = reinterpret_cast<const inotify_event*>(events + at);
        if ((e->mask & IN_IGNORED) != 0 && e->wd == watch_) {
          watch_ = -1;  // the directory went: armed again if it comes back
        }
        at += static_cast<ssize_t>(sizeof(inotify_event) + e->len);
      }
    }
  }
  return Wait::kAgain;
}

}  // namespace rundata
