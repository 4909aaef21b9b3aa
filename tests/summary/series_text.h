// Break-file lines from events given at absolute times, so that tests read
// as times while the files hold the deltas the format stores.
#pragma once

#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

namespace testing_run {

struct At {
  std::uint32_t ctime;
  std::uint32_t time;
  const char* fields;  // what follows the delta: "b 80 aaa", "d", ""
};

inline std::string series_text(const std::vector<At>& events, std::uint64_t from = 0) {
  std::string out;
  std::uint64_t prev = from;
  for (const At& e : events) {
    std::uint64_t t = std::uint64_t{e.ctime} * 1000000 + e.time;
    char line[96];
    std::snprintf(line, sizeof line, "%llx%s%s\n", static_cast<unsigned long long>(t - prev),
                  *e.fields ? " " : "", e.fields);
    out += line;
    prev = t;
  }
  return out;
}

}  // namespace testing_run
