// The one way the program opens a file it reads: only a regular file is
// opened. A FIFO, a device (/dev/zero) or a directory is refused at once,
// so that no reader blocks on a pipe that nobody writes or reads for ever
// from a device that never ends; each reader names the file in its own
// message.
#pragma once

#include <cstdio>
#include <string>

namespace files {

// A read-only descriptor of path when it names a regular file (a symbolic
// link to one will do); else -1 with errno set (EINVAL for what is there
// but is not a regular file).
int open_input(const std::string& path);

// The same as a stream, opened "rb"; null on failure.
std::FILE* fopen_input(const std::string& path);

}  // namespace files
