// Giving the terminal back when the program is killed or crashes. The backend
// records the terminal as it found it and the bytes that undo its modes; a
// signal that ends the program (through the shared fatal-signal handler), a
// crash or std::terminate writes those bytes and resets the line settings
// with async-signal-safe calls only, then the signal takes its course. SIGWINCH only wakes
// the backend's wait through a pipe.
#pragma once

#include <string_view>

#include <termios.h>

namespace console::terminal_signals {

// Records what to restore: the line settings of in_fd as found and the bytes
// that leave every mode the backend entered (written to out_fd). Installs the
// handlers; returns false when the wake-up pipe cannot be made.
bool arm(int in_fd, int out_fd, const termios& original, std::string_view undo);
// Replaces the undo bytes (the modes in force changed). At most 1 KiB.
void set_undo(std::string_view undo);
// Nothing to restore any more; the crash and resize handlers go back to
// their defaults.
void disarm();
// Writes the undo bytes and resets the line settings; safe in a handler.
void restore_now();

// The read end of the pipe that a window size change writes to.
int resize_fd();
// Whether the window size changed since the last call (clears the note).
bool take_resize();

}  // namespace console::terminal_signals
