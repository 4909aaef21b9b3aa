// The record line of the run summary files is written by hand for speed: it
// must be, byte for byte, what the classic "%04ld%s\t%ld\t%ld\t%ld\t%ld"
// makes of the same values, extremes and long labels included.
#include "rundata/run_summary.h"

#include <gtest/gtest.h>

#include <climits>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

namespace rundata {
namespace {

std::string written(std::int32_t size, const char* label, std::int32_t value) {
  char* text = nullptr;
  std::size_t length = 0;
  std::FILE* f = open_memstream(&text, &length);
  write_record(f, size, label, value, -value / 3, value / 7, 5);
  std::fclose(f);
  std::string line(text, length);
  std::free(text);
  return line;
}

std::string classic(std::int32_t size, const char* label, std::int32_t value) {
  char line[256];
  std::snprintf(line, sizeof line, "%04ld%s\t%ld\t%ld\t%ld\t%ld\n", static_cast<long>(size),
                label, static_cast<long>(value), static_cast<long>(-value / 3),
                static_cast<long>(value / 7), 5L);
  return line;
}

TEST(WriteRecord, WritesWhatTheClassicFormatWrites) {
  const std::string long_label(40, 'q');
  const std::int32_t sizes[] = {0, 7, 80, 999, 1234, 12345, 65535, -1, -12, -123, -1234, INT32_MIN,
                                INT32_MAX};
  const std::int32_t values[] = {0, 1, -1, 9, 10, -10, 123456789, INT32_MAX, INT32_MIN + 1};
  const char* labels[] = {"---", "aaa", "", "zz", long_label.c_str()};
  for (std::int32_t size : sizes) {
    for (std::int32_t value : values) {
      for (const char* label : labels) {
        EXPECT_EQ(written(size, label, value), classic(size, label, value))
            << size << " " << label << " " << value;
      }
    }
  }
}

}  // namespace
}  // namespace rundata
