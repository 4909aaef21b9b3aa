// Text compressed as gzip writes it, for the tests of compressed series.
#pragma once

#include <zlib.h>

#include <string>
#include <vector>

namespace rundata {

// One gzip member per part, joined, as files compressed one by one and
// then concatenated are.
inline std::string gzip_text(const std::vector<std::string>& parts) {
  std::string out;
  for (const std::string& part : parts) {
    z_stream z{};
    deflateInit2(&z, Z_DEFAULT_COMPRESSION, Z_DEFLATED, 15 + 16, 8, Z_DEFAULT_STRATEGY);
    std::string member(deflateBound(&z, part.size()) + 64, '\0');
    z.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(part.data()));
    z.avail_in = static_cast<uInt>(part.size());
    z.next_out = reinterpret_cast<Bytef*>(member.data());
    z.avail_out = static_cast<uInt>(member.size());
    deflate(&z, Z_FINISH);
    member.resize(member.size() - z.avail_out);
    deflateEnd(&z);
    out += member;
  }
  return out;
}

inline std::string gzip_text(const std::string& text) {
  return gzip_text(std::vector<std::string>{text});
}

}  // namespace rundata
