// The run summary files "run_info" (one record per size class) and
// "run_info.g" (one per genotype): blocks of a header, a column line and
// records ordered by decreasing highest count. This file writes the lines;
// the summary subsystem decides which records a block holds.
#pragma once

#include <cstdint>
#include <cstdio>

namespace rundata {

inline constexpr const char* kRunInfoName = "run_info";
inline constexpr const char* kRunInfoGName = "run_info.g";
// A window block lists at most this many records; the whole-run block all.
inline constexpr int kWindowRecords = 55;

// "num_sp = %d  sctime = %ld  stime = %ld  update = %d" and the column line
// "classes\tmin\tmax\tend\tbeg". The start time is written unsigned, as the
// readers scan it.
void write_block_header(std::FILE* f,
                        int num_sp,
                        std::uint32_t sctime,
                        std::uint32_t stime,
                        int update);

// "%04ld%s\t%ld\t%ld\t%ld\t%ld": size and label ("---" for a size class),
// then min, max, end and beg.
void write_record(std::FILE* f,
                  std::int32_t size,
                  const char* label,
                  std::int32_t min,
                  std::int32_t max,
                  std::int32_t end,
                  std::int32_t beg);

}  // namespace rundata
