// A numbered series of output files (break.1, break.2, ...), each written
// through a temporary and renamed when the next one starts or the series
// ends, so that no file of the series is ever seen half-written. Also the
// little-endian byte helpers of the binary writers.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

#include "platform/files/output_file.h"

namespace rundata {

class SeriesOutput {
 public:
  SeriesOutput(std::string dir, std::string base) : dir_(std::move(dir)), base_(std::move(base)) {}

  // Finishes the open file, if any, and starts the next one.
  bool next();
  bool put(const std::string& bytes);
  // Finishes the open file; starts and finishes the first if none was started.
  bool finish();

  int number() const { return number_; }
  std::size_t bytes() const { return bytes_; }
  const std::string& error() const { return error_; }

 private:
  bool fail(const char* what);

  std::string dir_, base_;
  files::OutputFile out_;
  int number_ = 0;         // of the open file, 0 before the first
  std::size_t bytes_ = 0;  // written to the open file
  std::string error_;
};

// Writes bytes to path through a temporary; false with error set on failure.
bool write_whole_file(const std::string& path, const std::string& bytes, std::string& error);

inline void put16(std::string& out, std::uint32_t v) {
  out += static_cast<char>(v & 0xff);
  out += static_cast<char>((v >> 8) & 0xff);
}

inline void put32(std::string& out, std::uint32_t v) {
  put16(out, v & 0xffff);
  put16(out, v >> 16);
}

}  // namespace rundata
