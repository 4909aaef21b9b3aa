// The room left on a disk, for a command that writes much (a demo run) to
// refuse before it starts rather than fail half-way.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

namespace files {

// The bytes an unprivileged user may still write on the file system that
// path is on, or would be on (its nearest existing directory); nothing
// when that cannot be found.
std::optional<std::uint64_t> free_disk_bytes(const std::string& path);

}  // namespace files
