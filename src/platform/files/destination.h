// Where an output goes, decided in one place for every output the program
// writes: a regular file, or a name that is not there yet, is replaced
// through a temporary beside it; a symbolic link is followed (chains too)
// and its target replaced or created, the link left as it is; anything else
// (a device, a FIFO, a socket) is written as it is; "-", /dev/stdout and
// /dev/fd/N are the program's own descriptors. Start at output_destination.
#pragma once

#include <sys/types.h>

#include <optional>
#include <string>
#include <string_view>

namespace files {

// The name that stands for standard output wherever an output is asked for.
inline constexpr std::string_view kStandardOutputName = "-";

enum class DestinationKind {
  kReplace,     // a regular file or a new name: a temporary renamed over it
  kStraight,    // not a regular file: opened and written, never renamed over or unlinked
  kDescriptor,  // one of the program's own descriptors: written through a duplicate
};

struct Destination {
  DestinationKind kind = DestinationKind::kReplace;
  std::string path;     // the file replaced (links followed) or opened; empty for a descriptor
  int descriptor = -1;  // kDescriptor: which one (1 for "-" and /dev/stdout)
};

// The directory part of a Unix path: "." for a bare name, "/" at the root.
std::string directory_of(const std::string& path);

// Where an output at the Unix path goes; nothing for a chain of links that
// does not end (a loop).
std::optional<Destination> output_destination(const std::string& path);

// A file as the system knows it: its device and inode.
struct FileId {
  dev_t device = 0;
  ino_t inode = 0;
  bool operator==(const FileId&) const = default;
};

// The file an output at the Unix path would write to, when that is there:
// the target of its links, the file behind a descriptor; nothing for a new
// name.
std::optional<FileId> output_file_id(const std::string& path);
// The file at path, through links; nothing when it is not there.
std::optional<FileId> file_id(const std::string& path);

// Whether two outputs, as the user named them, write to the same file: one
// file under two names (links, hard links, a descriptor), or one new name
// spelled two ways ("./s.gif" is "s.gif").
bool same_output(std::string_view a, std::string_view b);

}  // namespace files
