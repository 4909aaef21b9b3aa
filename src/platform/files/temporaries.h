// The names of the temporaries output files have in the file system at this
// moment, removed if a signal ends the program, so that an interrupted
// command leaves nothing behind. Output files add and drop their own.
#pragma once

#include <string>

namespace files::temporaries {

// Adds path; the slot to drop it by, or -1 when it cannot be kept (the
// table of 16 is full, or the path is longer than PATH_MAX).
int add(const std::string& path);
// The temporary was renamed or removed; -1 does nothing.
void drop(int slot);
// Removes every temporary still held; async-signal-safe, for the ways out
// of the program that do not unwind (a signal, a terminate handler).
void remove_all();

}  // namespace files::temporaries
