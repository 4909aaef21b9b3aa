// The forms edit character arrays of fixed size; the batch commands fill
// the same arrays from their arguments and refuse what does not fit rather
// than cut a path or label short.
#pragma once

#include <cstddef>
#include <cstring>
#include <string>
#include <string_view>

namespace genome {

template <std::size_t N>
bool set_text(char (&buf)[N], std::string_view value) {
  if (value.size() >= N || value.find('\0') != std::string_view::npos) {
    return false;
  }
  std::memset(buf, 0, N);
  std::memcpy(buf, value.data(), value.size());
  return true;
}

// A row without its trailing blanks, as the batch commands print rows.
inline std::string trim_right(const std::string& row) {
  std::size_t end = row.find_last_not_of(' ');
  return end == std::string::npos ? std::string() : row.substr(0, end + 1);
}

}  // namespace genome
