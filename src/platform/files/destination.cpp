// Following an output's links by hand, one at a time, so that a link that
// dangles still says where its target goes, and a link into /proc/PID/fd
// (what /dev/stdout and /dev/fd/N are) is caught before its target is read
// as a name: the kernel shows a pipe there as "pipe:[1234]", which is no
// path at all.
#include "platform/files/destination.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <filesystem>
#include <system_error>

#include "platform/files/paths.h"

namespace files {
namespace {

// As many links as the kernel follows in one path before it gives ELOOP.
constexpr int kMostLinks = 40;

std::string base_of(const std::string& path) {
  std::string::size_type slash = path.rfind('/');
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

// The descriptor of this process that a link in /proc/PID/fd (or a task's
// fd directory) stands for; nothing for any other link.
std::optional<int> own_descriptor(const std::string& link) {
  const std::string name = base_of(link);
  if (name.empty() || name.size() > 9 ||
      name.find_first_not_of("0123456789") != std::string::npos) {
    return std::nullopt;
  }
  char real[PATH_MAX];
  if (::realpath(directory_of(link).c_str(), real) == nullptr) {
    return std::nullopt;
  }
  const std::string dir = real;
  const std::string proc = "/proc/" + std::to_string(::getpid()) + "/";
  if (dir.compare(0, proc.size(), proc) != 0 || dir.size() < 3 ||
      dir.compare(dir.size() - 3, 3, "/fd") != 0) {
    return std::nullopt;
  }
  return std::stoi(name);
}

std::optional<FileId> id_of(const struct stat& st) {
  return FileId{st.st_dev, st.st_ino};
}

// The path made absolute and canonical as far as it exists; empty when the
// working directory is gone or a part cannot be read.
std::filesystem::path canonical_form(const std::string& path) {
  std::error_code ec;
  std::filesystem::path abs = std::filesystem::absolute(path, ec);
  if (ec) {
    return {};
  }
  std::filesystem::path out = std::filesystem::weakly_canonical(abs, ec);
  return ec ? std::filesystem::path{} : out;
}

}  // namespace

std::string directory_of(const std::string& path) {
  std::string::size_type slash = path.rfind('/');
  if (slash == std::string::npos) {
    return ".";
  }
  return slash == 0 ? "/" : path.substr(0, slash);
}

std::optional<Destination> output_destination(const std::string& path) {
  if (path == kStandardOutputName) {
    return Destination{DestinationKind::kDescriptor, "", STDOUT_FILENO};
  }
  std::string p = path;
  for (int links = 0;; ++links) {
    struct stat st {};
    if (::lstat(p.c_str(), &st) != 0) {
      // A new name, or one that cannot be reached: creating the temporary
      // beside it says which.
      return Destination{DestinationKind::kReplace, p};
    }
    if (S_ISREG(st.st_mode)) {
      return Destination{DestinationKind::kReplace, p};
    }
    if (!S_ISLNK(st.st_mode)) {
      return Destination{DestinationKind::kStraight, p};
    }
    if (std::optional<int> fd = own_descriptor(p)) {
      return Destination{DestinationKind::kDescriptor, "", *fd};
    }
    if (links == kMostLinks) {
      return std::nullopt;
    }
    std::string target(static_cast<std::size_t>(st.st_size > 0 ? st.st_size : PATH_MAX), '\0');
    ssize_t n = ::readlink(p.c_str(), target.data(), target.size());
    if (n <= 0 || static_cast<std::size_t>(n) > target.size()) {
      return std::nullopt;
    }
    target.resize(static_cast<std::size_t>(n));
    p = target.front() == '/' ? target : directory_of(p) + "/" + target;
  }
}

std::optional<FileId> file_id(const std::string& path) {
  struct stat st {};
  if (::stat(path.c_str(), &st) != 0) {
    return std::nullopt;
  }
  return id_of(st);
}

std::optional<FileId> output_file_id(const std::string& path) {
  std::optional<Destination> d = output_destination(path);
  if (!d) {
    return std::nullopt;
  }
  if (d->kind == DestinationKind::kDescriptor) {
    struct stat st {};
    return ::fstat(d->descriptor, &st) == 0 ? id_of(st) : std::nullopt;
  }
  return file_id(d->path);
}

bool same_output(std::string_view a, std::string_view b) {
  const std::string pa = resolve(a);
  const std::string pb = resolve(b);
  if (pa == pb) {
    return true;
  }
  std::optional<FileId> ia = output_file_id(pa);
  std::optional<FileId> ib = output_file_id(pb);
  if (ia || ib) {
    return ia == ib;
  }
  // Two new names: the same when they would be created at one place.
  std::optional<Destination> da = output_destination(pa);
  std::optional<Destination> db = output_destination(pb);
  if (!da || !db || da->path.empty() || db->path.empty()) {
    return false;
  }
  const std::filesystem::path ca = canonical_form(da->path);
  return !ca.empty() && ca == canonical_form(db->path);
}

}  // namespace files
