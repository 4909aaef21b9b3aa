// Block lines of the run summary files, with the exact formats that the Bars
// and Trace readers scan.
#include "rundata/run_summary.h"

#include <algorithm>
#include <charconv>
#include <cstring>

namespace rundata {

void write_block_header(std::FILE* f,
                        int num_sp,
                        std::uint32_t sctime,
                        std::uint32_t stime,
                        int update) {
  std::fprintf(f, "num_sp = %d  sctime = %lu  stime = %lu  update = %d\n", num_sp,
               static_cast<unsigned long>(sctime), static_cast<unsigned long>(stime), update);
  std::fputs("classes\tmin\tmax\tend\tbeg\n", f);
}

namespace {

// value as "%ld" would write it, padded as "%0*ld" with width: the zeros go
// after the sign. Returns the end of what was written.
char* put_number(char* at, std::int32_t value, int width = 0) {
  char digits[12];
  const char* end = std::to_chars(digits, digits + sizeof digits, value).ptr;
  const char* from = digits;
  if (value < 0) {
    *at++ = *from++;
    --width;
  }
  for (auto n = static_cast<int>(end - from); n < width; ++n) {
    *at++ = '0';
  }
  return std::copy(from, end, at);
}

}  // namespace

void write_record(std::FILE* f,
                  std::int32_t size,
                  const char* label,
                  std::int32_t min,
                  std::int32_t max,
                  std::int32_t end,
                  std::int32_t beg) {
  // "%04ld%s\t%ld\t%ld\t%ld\t%ld\n", formatted by hand: a long run's
  // summary holds hundreds of thousands of records, and fprintf's format
  // parsing was most of the time spent writing them.
  constexpr std::size_t kLabelRoom = 32;  // labels are three letters; a longer one is written apart
  char line[5 * 12 + kLabelRoom];
  char* at = put_number(line, size, 4);
  const std::size_t letters = std::strlen(label);
  if (letters <= kLabelRoom) {
    at = std::copy_n(label, letters, at);
  } else {
    std::fwrite(line, 1, static_cast<std::size_t>(at - line), f);
    std::fputs(label, f);
    at = line;
  }
  for (std::int32_t value : {min, max, end, beg}) {
    *at++ = '\t';
    at = put_number(at, value);
  }
  *at++ = '\n';
  std::fwrite(line, 1, static_cast<std::size_t>(at - line), f);
}

}  // namespace rundata
