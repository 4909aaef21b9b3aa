// A numbered series of output files (break.1, break.2, ...), each written
// through a temporary and renamed when the next one starts or the series
// ends, so that no file of the series is ever seen half-written; or each
// compressed with gzip as it is written (break.1.gz, ...); or, for a run
// written live, each written in place and flushed as it goes, so that a
// follower sees it grow. Also the
// little-endian byte helpers of the binary writers.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

#include "platform/files/output_file.h"

namespace rundata {

class SeriesOutput {
 public:
  // compress: every file gzip-compressed, its name ending in ".gz";
  // growing: every file written in place (OutputFile::open_growing).
  SeriesOutput(std::string dir, std::string base, bool compress = false, bool growing = false);
  ~SeriesOutput();

  // Finishes the open file, if any, and starts the next one.
  bool next();
  bool put(const std::string& bytes);
  // Finishes the open file; starts and finishes the first if none was started.
  bool finish();
  // Sends what has been put so far into the open file.
  bool flush();

  // The path of file number n of the series.
  std::string path(int n) const;
  int number() const { return number_; }
  // Written to the open file, before compression.
  std::size_t bytes() const { return bytes_; }
  const std::string& error() const { return error_; }

 private:
  bool fail(const char* what);
  bool write_out(const char* data, std::size_t size, bool end_member);

  struct Deflater;  // the compressor of the open file

  std::string dir_, base_;
  files::OutputFile out_;
  bool compress_ = false;
  bool growing_ = false;                // files written in place
  std::unique_ptr<Deflater> deflater_;  // set while a compressed file is open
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

// The version of the compression library linked: "zlib 1.2.13".
std::string zlib_library_version();

}  // namespace rundata
