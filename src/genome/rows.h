// Rows of the genome listings are fixed-width texts for the windows; the
// batch commands print them without their trailing blanks.
#pragma once

#include <string>

namespace genome {

inline std::string trim_right(const std::string& row) {
  std::size_t end = row.find_last_not_of(' ');
  return end == std::string::npos ? std::string() : row.substr(0, end + 1);
}

}  // namespace genome
