// The signals that end the program (fatal_signals.h), held back while a
// command makes something that must appear whole or not at all, such as a
// demo run: they are blocked, the command asks pending() between its steps
// and unwinds, removing what it made, when one came; releasing the hold
// then lets that signal end the program as it would have.
#pragma once

#include <signal.h>

namespace signals {

class HeldSignals {
 public:
  HeldSignals();
  ~HeldSignals();
  HeldSignals(const HeldSignals&) = delete;
  HeldSignals& operator=(const HeldSignals&) = delete;

  // Whether one of the held signals has come since the hold began.
  bool pending() const;
  // Takes a held signal that has come, if one has: true when one was
  // taken, which then no longer ends the program. For a command whose way
  // to stop is Ctrl-C (following a run) and which then ends as it should.
  bool take();

 private:
  sigset_t held_{};  // the signals blocked here
  sigset_t old_{};   // the mask before, put back by the destructor
};

}  // namespace signals
