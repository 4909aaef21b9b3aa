// The free-memory figure that progress windows show where the DOS program
// showed its far heap's coreleft(): the memory this machine can still give.
#pragma once

namespace files {

// Bytes of memory available to the program: the kernel's MemAvailable, or
// 0 when it cannot be read.
unsigned long coreleft();

}  // namespace files
