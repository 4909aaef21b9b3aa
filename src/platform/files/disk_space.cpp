// statvfs's f_bavail: the blocks left to users other than root, which is
// what the writes of a normal user can fill.
#include "platform/files/disk_space.h"

#include <sys/statvfs.h>

#include <filesystem>

namespace files {

std::optional<std::uint64_t> free_disk_bytes(const std::string& path) {
  std::filesystem::path at = path.empty() ? "." : path;
  for (;;) {
    struct statvfs fs {};
    if (::statvfs(at.c_str(), &fs) == 0) {
      return std::uint64_t{fs.f_bavail} * fs.f_frsize;
    }
    std::filesystem::path up = at.parent_path();
    if (up.empty()) {
      up = ".";
    }
    if (up == at) {
      return std::nullopt;
    }
    at = up;
  }
}

}  // namespace files
