// What is undone when a signal ends the program (SIGINT, SIGTERM, SIGHUP,
// SIGQUIT, SIGPIPE): the terminal given back, temporaries removed. Each
// part adds its cleanup once; the one handler runs them all and then lets
// the signal end the program as it would have, so the exit status still
// says which signal it was. A signal the program was started with ignored
// (nohup) stays ignored.
#pragma once

#include <signal.h>

namespace signals {

// The signals that end the program and are cleaned up after.
inline constexpr int kFatalSignals[] = {SIGINT, SIGTERM, SIGHUP, SIGQUIT, SIGPIPE};

// A cleanup: called in a signal handler, so async-signal-safe calls only.
using Cleanup = void (*)();

// Adds a cleanup, run after those added before it; the handlers go in with
// the first. Adding the same cleanup again changes nothing. At most eight.
void at_fatal_signal(Cleanup cleanup);

}  // namespace signals
