// A series followed while it is written in pieces of any length: each file
// made empty first, then written a few bytes at a time, cut anywhere, the
// next file begun only once the one before is whole. The writer runs at
// the follower's waits (its stop hook), so every interleaving is exact.
// The lines handed out must be those the plain series reads of the
// finished files, but for a last line still without its newline when the
// follow stops; the follow must end with no trouble.
#include <fcntl.h>
#include <unistd.h>

#include <functional>
#include <string>
#include <vector>

#include "fuzz_input.h"
#include "rundata/series.h"

namespace {

// Appends bytes to work_dir()/name, creating it.
void append(const std::string& name, std::string_view bytes) {
  const std::string path = fuzz::work_dir() + "/" + name;
  int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_APPEND, 0600);
  if (fd < 0 || ::write(fd, bytes.data(), bytes.size()) != static_cast<ssize_t>(bytes.size())) {
    __builtin_trap();
  }
  ::close(fd);
}

std::vector<std::string> lines_of(rundata::Series& s) {
  std::vector<std::string> out;
  std::string_view line;
  while (s.next_line(line)) {
    out.emplace_back(line);
  }
  return out;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < 1) {
    return 0;
  }
  fuzz::clear_work_dir();
  // The first byte seeds the cuts; an empty file ends the series.
  unsigned cuts = data[0];
  std::vector<std::string_view> files = fuzz::split_files(data + 1, size - 1, 4);
  while (!files.empty() && files.back().empty()) {
    files.pop_back();
  }
  for (std::size_t i = 0; i < files.size(); ++i) {
    if (files[i].empty()) {
      files.resize(i);
    }
  }
  if (files.empty()) {
    return 0;
  }
  std::vector<std::function<void()>> steps;
  for (std::size_t i = 0; i < files.size(); ++i) {
    const std::string name = "break." + std::to_string(i + 1);
    steps.push_back([name] { append(name, {}); });
    for (std::size_t at = 0; at < files[i].size();) {
      cuts = cuts * 1103515245u + 12345u;
      const std::size_t piece = std::min<std::size_t>(files[i].size() - at, 1 + (cuts >> 16) % 23);
      const std::string_view bytes = files[i].substr(at, piece);
      steps.push_back([name, bytes] { append(name, bytes); });
      at += piece;
    }
  }
  std::size_t next = 0;
  rundata::Follow follow({0, [&] {
                            if (next == steps.size()) {
                              return true;
                            }
                            steps[next++]();
                            return false;
                          }});
  rundata::Series followed;
  followed.follow(&follow);
  if (!followed.open(fuzz::work_dir(), "break.1")) {
    __builtin_trap();  // the writer makes it
  }
  const std::vector<std::string> got = lines_of(followed);
  followed.bytes_behind();
  if (next != steps.size() || !follow.trouble().empty() || followed.failed()) {
    __builtin_trap();
  }

  rundata::Series plain;
  if (!plain.open(fuzz::work_dir(), "break.1")) {
    __builtin_trap();
  }
  std::vector<std::string> want = lines_of(plain);
  if (!files.back().ends_with('\n') && !want.empty()) {
    want.pop_back();  // still waiting for its newline when the follow stopped
  }
  if (got != want) {
    __builtin_trap();
  }
  return 0;
}
