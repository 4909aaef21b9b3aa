// The signal side of the terminal backend. Everything a handler touches is
// plain static data filled in before the handlers go in: a byte buffer, a
// termios and a few flags, so the handler needs no allocation and no lock.
#include "platform/console/terminal_signals.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <exception>

#include "platform/signals/fatal_signals.h"

namespace console::terminal_signals {
namespace {

// Crashes: the terminal is restored, then the handler that was there before
// (the default, or a sanitizer's report) gets the signal.
constexpr int kCrashSignals[] = {SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGABRT};
constexpr int kCrashCount = sizeof kCrashSignals / sizeof kCrashSignals[0];

struct SignalState {
  int in_fd = -1;                                     // whose line settings we changed
  int out_fd = -1;                                    // where the undo bytes go
  termios original{};                                 // line settings as the program found them
  char undo[1024] = {};                               // bytes that leave our terminal modes
  volatile std::size_t undo_len = 0;                  // valid bytes of undo
  volatile sig_atomic_t armed = 0;                    // whether there is anything to restore
  volatile sig_atomic_t resized = 0;                  // a SIGWINCH came since take_resize
  int wake[2] = {-1, -1};                             // SIGWINCH writes to wake[1]
  std::terminate_handler previous = nullptr;          // the terminate handler we replaced
  struct sigaction crash_previous[kCrashCount] = {};  // crash handlers we replaced
};

SignalState g_state;

void write_all(int fd, const char* p, std::size_t n) {
  while (n > 0) {
    ssize_t w = ::write(fd, p, n);
    if (w < 0 && errno == EINTR) {
      continue;
    }
    if (w <= 0) {
      return;
    }
    p += w;
    n -= static_cast<std::size_t>(w);
  }
}

void on_crash(int sig, siginfo_t* info, void*) {
  int saved = errno;
  restore_now();
  for (int i = 0; i < kCrashCount; ++i) {
    if (kCrashSignals[i] == sig) {
      sigaction(sig, &g_state.crash_previous[i], nullptr);
    }
  }
  // A fault comes again when the handler returns; a signal that was sent
  // (kill, abort) has to be raised again.
  if (info == nullptr || info->si_code <= 0) {
    ::raise(sig);
  }
  errno = saved;
}

void on_resize(int) {
  int saved = errno;
  g_state.resized = 1;
  char b = 1;
  [[maybe_unused]] ssize_t w = ::write(g_state.wake[1], &b, 1);
  errno = saved;
}

void on_terminate() {
  restore_now();
  std::abort();
}

void set_handler(int sig, void (*fn)(int), int flags) {
  struct sigaction sa {};
  sa.sa_handler = fn;
  sigemptyset(&sa.sa_mask);
  sa.sa_flags = flags;
  sigaction(sig, &sa, nullptr);
}

}  // namespace

bool arm(int in_fd, int out_fd, const termios& original, std::string_view undo) {
  if (g_state.wake[0] < 0) {
    if (::pipe(g_state.wake) != 0) {
      return false;
    }
    for (int fd : g_state.wake) {
      ::fcntl(fd, F_SETFL, O_NONBLOCK);
      ::fcntl(fd, F_SETFD, FD_CLOEXEC);
    }
  }
  g_state.in_fd = in_fd;
  g_state.out_fd = out_fd;
  g_state.original = original;
  set_undo(undo);
  g_state.armed = 1;
  signals::at_fatal_signal(restore_now);
  set_handler(SIGWINCH, on_resize, SA_RESTART);
  for (int i = 0; i < kCrashCount; ++i) {
    struct sigaction sa {};
    sa.sa_sigaction = on_crash;
    sigemptyset(&sa.sa_mask);
    sa.sa_flags = SA_SIGINFO;
    sigaction(kCrashSignals[i], &sa, &g_state.crash_previous[i]);
  }
  g_state.previous = std::set_terminate(on_terminate);
  return true;
}

void set_undo(std::string_view undo) {
  std::size_t n = undo.size() < sizeof g_state.undo ? undo.size() : sizeof g_state.undo;
  // Hidden from a handler while the buffer changes.
  g_state.undo_len = 0;
  std::memcpy(g_state.undo, undo.data(), n);
  g_state.undo_len = n;
}

void disarm() {
  g_state.armed = 0;
  set_handler(SIGWINCH, SIG_DFL, 0);
  for (int i = 0; i < kCrashCount; ++i) {
    sigaction(kCrashSignals[i], &g_state.crash_previous[i], nullptr);
  }
  std::set_terminate(g_state.previous);
}

void restore_now() {
  if (g_state.armed == 0) {
    return;
  }
  g_state.armed = 0;
  write_all(g_state.out_fd, g_state.undo, g_state.undo_len);
  ::tcsetattr(g_state.in_fd, TCSAFLUSH, &g_state.original);
}

int resize_fd() {
  return g_state.wake[0];
}

bool take_resize() {
  if (g_state.resized == 0) {
    return false;
  }
  g_state.resized = 0;
  char buf[64];
  while (::read(g_state.wake[0], buf, sizeof buf) > 0) {
  }
  return true;
}

}  // namespace console::terminal_signals
