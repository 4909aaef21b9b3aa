// A fixed table of paths, each slot claimed with an atomic flag, so that the
// signal handler reads it without a lock and never sees a half-written path.
#include "platform/files/temporaries.h"

#include <limits.h>
#include <unistd.h>

#include <atomic>
#include <cstring>

#include "platform/signals/fatal_signals.h"

namespace files::temporaries {
namespace {

enum : int { kFree, kFilling, kLive };

struct Slot {
  std::atomic<int> state{kFree};
  char path[PATH_MAX] = {};
};

Slot g_slots[16];

}  // namespace

void remove_all() {
  for (Slot& s : g_slots) {
    if (s.state.load() == kLive) {
      ::unlink(s.path);
    }
  }
}

int add(const std::string& path) {
  if (path.size() >= PATH_MAX) {
    return -1;
  }
  signals::at_fatal_signal(remove_all);
  for (int i = 0; i < static_cast<int>(std::size(g_slots)); ++i) {
    Slot& s = g_slots[i];
    int expected = kFree;
    if (s.state.compare_exchange_strong(expected, kFilling)) {
      std::memcpy(s.path, path.c_str(), path.size() + 1);
      s.state.store(kLive);
      return i;
    }
  }
  return -1;
}

void drop(int slot) {
  if (slot >= 0) {
    g_slots[slot].state.store(kFree);
  }
}

}  // namespace files::temporaries
