// Helpers of the tests over files: whole-file reads and little-endian
// fields. The scratch directory is in scratch_dir.h.
#pragma once

#include <cstdint>
#include <fstream>
#include <iterator>
#include <string>

namespace testing_support {

inline std::string read_file(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

inline int le16(const std::string& b, std::size_t at) {
  return static_cast<std::int16_t>(static_cast<unsigned char>(b[at]) |
                                   static_cast<unsigned char>(b[at + 1]) << 8);
}

inline std::int64_t le32(const std::string& b, std::size_t at) {
  std::uint32_t v = 0;
  for (int i = 3; i >= 0; --i) {
    v = v << 8 | static_cast<unsigned char>(b[at + i]);
  }
  return static_cast<std::int32_t>(v);
}

}  // namespace testing_support
