// Block lines of the run summary files, with the exact formats that the Bars
// and Trace readers scan.
#include "rundata/run_summary.h"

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

void write_record(std::FILE* f,
                  std::int32_t size,
                  const char* label,
                  std::int32_t min,
                  std::int32_t max,
                  std::int32_t end,
                  std::int32_t beg) {
  std::fprintf(f, "%04ld%s\t%ld\t%ld\t%ld\t%ld\n", static_cast<long>(size), label,
               static_cast<long>(min), static_cast<long>(max), static_cast<long>(end),
               static_cast<long>(beg));
}

}  // namespace rundata
