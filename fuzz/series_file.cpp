// A compressed file of a series, read the two ways the replays read it: as
// a stream in small pieces and whole into a padded buffer. Both must give
// what zlib's inflate makes of the bytes, member after member, or both
// refuse the file where zlib does; the whole read must never pass its limit.
#include <zlib.h>

#include <string>
#include <vector>

#include "fuzz_input.h"
#include "rundata/series_file.h"

namespace {

constexpr std::size_t kLimit = 1u << 22;

enum class Reference { kRead, kRefused, kTooLarge };

// The bytes as gzip reads them: members one after another to the end.
Reference inflate_reference(std::string_view bytes, std::string& out) {
  z_stream z{};
  inflateInit2(&z, 15 + 16);
  z.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(bytes.data()));
  z.avail_in = static_cast<uInt>(bytes.size());
  Reference result = Reference::kRefused;
  char piece[4096];
  for (;;) {
    z.next_out = reinterpret_cast<Bytef*>(piece);
    z.avail_out = sizeof piece;
    int rc = inflate(&z, Z_NO_FLUSH);
    out.append(piece, sizeof piece - z.avail_out);
    if (out.size() > kLimit) {
      result = Reference::kTooLarge;
      break;
    }
    if (rc == Z_STREAM_END) {
      if (z.avail_in == 0) {
        result = Reference::kRead;
        break;
      }
      inflateReset(&z);
    } else if (rc != Z_OK) {
      break;  // damaged, or cut short (no progress without more input)
    }
  }
  inflateEnd(&z);
  return result;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  fuzz::clear_work_dir();
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  std::string want;
  const Reference reference = inflate_reference(bytes, want);
  if (reference == Reference::kTooLarge) {
    return 0;  // a bomb: the whole read refuses it by its limit, the stream reads on
  }
  if (!fuzz::write_file("break.1.gz", bytes)) {
    return 0;
  }
  const std::string path = fuzz::work_dir() + "/break.1";

  rundata::SeriesFile file;
  if (!file.open(path) || !file.compressed()) {
    __builtin_trap();
  }
  std::string streamed;
  bool stream_failed = false;
  char piece[97];
  for (;;) {
    std::ptrdiff_t got = file.read(piece, sizeof piece);
    if (got < 0) {
      stream_failed = true;
      break;
    }
    if (got == 0) {
      break;
    }
    streamed.append(piece, static_cast<std::size_t>(got));
    if (streamed.size() > kLimit) {
      __builtin_trap();  // more than zlib makes of it
    }
  }
  if (stream_failed != (reference == Reference::kRefused) ||
      (!stream_failed && streamed != want)) {
    __builtin_trap();
  }

  std::vector<char> text;
  std::size_t whole = 0;
  rundata::WholeFile r = rundata::read_whole_series_file(path, kLimit, 8, text, whole);
  switch (r) {
    case rundata::WholeFile::kRead:
      if (reference != Reference::kRead || text.size() != whole + 8 ||
          std::string(text.data(), whole) != want) {
        __builtin_trap();
      }
      break;
    case rundata::WholeFile::kEmpty:
      if (reference != Reference::kRead || !want.empty()) {
        __builtin_trap();
      }
      break;
    case rundata::WholeFile::kUnreadable:
      if (reference != Reference::kRefused) {
        __builtin_trap();
      }
      break;
    case rundata::WholeFile::kTooLarge:
    case rundata::WholeFile::kMissing:
      __builtin_trap();
  }
  return 0;
}
