// What escapes a command is said, never left to abort the program: an
// exception (out of memory, a library's refusal) becomes "quorin CMD:
// message" and exit status 1, on the main thread through run_guarded and on
// any other through the terminate handler. And a command that had to mend a
// text it wrote (text::valid_text) says so once, when it ends.
#pragma once

#include <functional>

namespace app {

// The message of the exception being handled: "out of memory" for
// std::bad_alloc, else its what().
const char* failure_text();

// Runs body; an exception out of it restores the console, prints "quorin
// WHO: MESSAGE" (who names the command, empty for the program) and gives 1.
int run_guarded(const char* const& who, const std::function<int()>& body);

// From now on std::terminate (an exception out of a thread, or out of a
// function that may not throw) says what it was as run_guarded does,
// removes the temporaries and ends the program with status 1, not SIGABRT.
void install_terminate_handler(const char* const& who);

// The warning line of a command that mended a text: nothing when none.
void warn_mended_texts(const char* who);

}  // namespace app
