// A compressed file of a series, read the two ways the replays read it: as
// a stream in small pieces and whole into a padded buffer. Both must give
// the same bytes or both refuse the file; the whole read must never pass
// its limit.
#include <string>
#include <vector>

#include "fuzz_input.h"
#include "rundata/series_file.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  fuzz::clear_work_dir();
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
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
    if (streamed.size() > (1u << 22)) {
      return 0;  // a bomb: the whole read below refuses it by its limit
    }
  }

  constexpr std::size_t kLimit = 1u << 22;
  std::vector<char> text;
  std::size_t whole = 0;
  rundata::WholeFile r = rundata::read_whole_series_file(path, kLimit, 8, text, whole);
  switch (r) {
    case rundata::WholeFile::kRead:
      if (stream_failed || whole != streamed.size() || text.size() != whole + 8 ||
          std::string(text.data(), whole) != streamed) {
        __builtin_trap();
      }
      break;
    case rundata::WholeFile::kEmpty:
      if (stream_failed || !streamed.empty()) {
        __builtin_trap();
      }
      break;
    case rundata::WholeFile::kUnreadable:
      if (!stream_failed) {
        __builtin_trap();
      }
      break;
    case rundata::WholeFile::kTooLarge:
    case rundata::WholeFile::kMissing:
      __builtin_trap();
  }
  return 0;
}
