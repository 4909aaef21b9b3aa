// A signal the program was started with ignored (nohup) is not held: it
// stays ignored, as fatal_signals leaves it.
#include "platform/signals/held_signals.h"

#include "platform/signals/fatal_signals.h"

namespace signals {

HeldSignals::HeldSignals() {
  sigemptyset(&held_);
  for (int sig : kFatalSignals) {
    struct sigaction now {};
    if (sigaction(sig, nullptr, &now) == 0 && now.sa_handler != SIG_IGN) {
      sigaddset(&held_, sig);
    }
  }
  pthread_sigmask(SIG_BLOCK, &held_, &old_);
}

HeldSignals::~HeldSignals() {
  pthread_sigmask(SIG_SETMASK, &old_, nullptr);
}

bool HeldSignals::pending() const {
  sigset_t now;
  sigpending(&now);
  for (int sig : kFatalSignals) {
    if (sigismember(&held_, sig) == 1 && sigismember(&now, sig) == 1) {
      return true;
    }
  }
  return false;
}

bool HeldSignals::take() {
  if (!pending()) {
    return false;
  }
  const timespec now{0, 0};
  return sigtimedwait(&held_, nullptr, &now) > 0;
}

}  // namespace signals
