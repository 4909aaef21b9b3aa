// The handler sees only a fixed table of function pointers, filled before
// the handlers go in and never shrunk, so it needs no lock.
#include "platform/signals/fatal_signals.h"

#include <signal.h>

#include <atomic>
#include <cerrno>
#include <mutex>

namespace signals {
namespace {

constexpr int kMaxCleanups = 8;

std::atomic<Cleanup> g_cleanups[kMaxCleanups];
std::mutex g_adding;  // guards adding, never taken in the handler
bool g_installed = false;

void on_fatal_signal(int sig) {
  int saved = errno;
  for (const std::atomic<Cleanup>& c : g_cleanups) {
    if (Cleanup f = c.load()) {
      f();
    }
  }
  // SA_RESETHAND put the default action back; the signal is blocked until
  // this handler returns and then ends the program as it would have.
  ::raise(sig);
  errno = saved;
}

void install() {
  for (int sig : kFatalSignals) {
    struct sigaction old {};
    sigaction(sig, nullptr, &old);
    if (old.sa_handler == SIG_IGN) {
      continue;
    }
    struct sigaction sa {};
    sa.sa_handler = on_fatal_signal;
    sigfillset(&sa.sa_mask);
    sa.sa_flags = SA_RESETHAND;
    sigaction(sig, &sa, nullptr);
  }
}

}  // namespace

void at_fatal_signal(Cleanup cleanup) {
  std::lock_guard<std::mutex> lock(g_adding);
  for (std::atomic<Cleanup>& c : g_cleanups) {
    Cleanup now = c.load();
    if (now == cleanup) {
      break;
    }
    if (now == nullptr) {
      c.store(cleanup);
      break;
    }
  }
  if (!g_installed) {
    install();
    g_installed = true;
  }
}

}  // namespace signals
