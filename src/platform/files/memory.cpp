// MemAvailable from /proc/meminfo: the closest Linux figure to the bytes a
// DOS program could still allocate.
#include "memory.h"

#include <cstdio>

namespace files {

unsigned long coreleft() {
  std::FILE* f = std::fopen("/proc/meminfo", "r");
  if (f == nullptr) {
    return 0;
  }
  char line[128];
  unsigned long kib = 0;
  while (std::fgets(line, sizeof line, f) != nullptr) {
    if (std::sscanf(line, "MemAvailable: %lu kB", &kib) == 1) {
      break;
    }
  }
  std::fclose(f);
  return kib * 1024UL;
}

}  // namespace files
