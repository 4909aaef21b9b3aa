// A run made for the table tests: enough sizes and genotypes that windows
// hold more than 55 classes, counts tie and classes die out.
#pragma once

#include <cstdint>
#include <cstdio>
#include <map>
#include <string>
#include <utility>

#include "support/scratch_dir.h"

namespace testing_tables {

// A run of 80 sizes with five genotypes each over some 4.5 million
// instructions, in two files: births and deaths of living genotypes drawn
// by a fixed generator, so that windows hold more than 55 classes, counts
// tie and classes die out.
inline void write_run(const testing_support::ScratchDir& run) {
  std::uint32_t seed = 12345;
  auto next = [&](std::uint32_t n) {
    seed = seed * 1103515245u + 12345u;
    return (seed >> 8) % n;
  };
  std::map<std::pair<int, int>, int> alive;
  std::string text[2];
  for (int i = 0; i < 6000; ++i) {
    int size = 40 + static_cast<int>(next(80));
    int label = static_cast<int>(next(5));
    char line[64];
    // Every event 750 instructions on; the first file ends at 2.25 million.
    const char* delta = i == 0 ? "0" : "2ee";
    int& n = alive[{size, label}];
    bool death = n > 0 && next(3) == 0;
    n += death ? -1 : 1;
    std::snprintf(line, sizeof line, "%s %c %d aa%c\n", delta, death ? 'd' : 'b', size,
                  'a' + label);
    text[i < 3000 ? 0 : 1] += line;
  }
  run.write("break.1", text[0]);
  run.write("break.2", text[1]);
}

}  // namespace testing_tables
