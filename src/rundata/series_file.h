// One file of a break-file series, plain or compressed with gzip. A file is
// named by its plain name ("break.2"); where that is not there, the same
// name with ".gz" is read instead and decompressed on the fly. So a run
// archived compressed is read as it lies, and a series may mix the two
// kinds file by file (a number is found plain first, then compressed).
// A file read whole, as the decoding workers read them, is decompressed in
// one pass straight into the caller's buffer. Start at SeriesFile::open.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/files/input_record.h"

namespace rundata {

// The suffix of a compressed file of a series.
inline constexpr std::string_view kGzipSuffix = ".gz";
// Why a compressed file padded after its last member is refused: gzip takes
// the zeros for the end, where quorin takes nothing it cannot decode.
inline constexpr const char* kZeroPadding = "zero bytes after its last gzip member";

// What looking for a file of a series found.
enum class Found {
  kPlain,       // the plain name is there
  kCompressed,  // only the name with kGzipSuffix is there
  kMissing,     // neither is there
  kUnreadable,  // the lookup itself failed (no permission on the directory, ...)
};
// Looks for path, then path + kGzipSuffix. Looking does not open the file.
Found find_series_file(const std::string& path);

// Reads the whole file of that plain name (or its compressed form) into
// text, followed by `padding` zero bytes. The result says what was met;
// text holds the file's bytes only after kRead. by_trailer: a compressed
// file whose last member's trailer gives a length past the limit is
// kTooLarge before anything is inflated, as that member alone passes it (a
// damaged one is refused where it is read as a stream).
enum class WholeFile {
  kRead,
  kMissing,     // neither name is there
  kEmpty,       // the file holds nothing
  kTooLarge,    // more than `limit` bytes, or not a regular file: read it as a stream
  kUnreadable,  // it cannot be opened or read, or its compressed data is damaged
};
WholeFile read_whole_series_file(const std::string& path,
                                 std::size_t limit,
                                 std::size_t padding,
                                 std::vector<char>& text,
                                 std::size_t& size,
                                 bool by_trailer = false);

class SeriesFile {
 public:
  SeriesFile();
  SeriesFile(const SeriesFile&) = delete;
  SeriesFile& operator=(const SeriesFile&) = delete;
  ~SeriesFile();

  // Opens the file of that plain name, or its compressed form; a name that
  // ends in kGzipSuffix is compressed itself. False when neither can be
  // opened; missing() tells whether neither is there.
  bool open(const std::string& path);
  // The bytes of the file (decompressed), up to n: the number read, 0 at
  // its end, -1 after a read error or compressed data that is damaged or
  // cut short.
  std::ptrdiff_t read(char* out, std::size_t n);
  void close();
  // The bytes as stored, compressed or not, for a reader that decompresses
  // them itself. After rewind, read and read_stored start again at the
  // beginning, and a compressed file streams through zlib.
  std::ptrdiff_t read_stored(char* out, std::size_t n);
  bool rewind();

  // Why a read of a compressed file failed, where that is more than that
  // it is damaged: kZeroPadding; null otherwise.
  const char* failure() const;
  bool is_open() const { return fd_ >= 0; }
  bool compressed() const { return inflater_ != nullptr; }
  bool missing() const { return missing_; }
  // The size of the file as stored (compressed, for a compressed one);
  // false when it is not a regular file.
  bool regular_size(std::uint64_t& bytes) const;
  // The length a compressed file's last member gives in its trailer, its
  // bytes modulo 2^32; false when the file is too short to have one.
  bool trailer_length(std::uint64_t stored, std::uint32_t& bytes) const;
  // Whether the open file has lost its last name (deleted while read).
  bool unlinked() const;

 private:
  struct Inflater;  // the decompressor's state and its input block
  bool inflate_whole();
  std::ptrdiff_t inflate_some(char* out, std::size_t n);
  bool zeros_to_end();

  int fd_ = -1;                         // the open file, -1 when none
  bool missing_ = false;                // the last open found neither name
  std::unique_ptr<Inflater> inflater_;  // set while a compressed file is open
  std::uint64_t stored_at_ = 0;         // where the next read of the stored bytes starts
  files::InputDigest digest_;           // fed every read of the stored bytes, for provenance
};

// The whole-file decompressor's name and version: "libdeflate 1.14".
std::string libdeflate_library_version();

// Whether the file of a series that the form names can be opened, plain or
// compressed: the check of the forms' first-file field.
bool series_file_opens(std::string_view dir, std::string_view name);

}  // namespace rundata
