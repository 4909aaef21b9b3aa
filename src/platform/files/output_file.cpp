// Temporary-and-rename output, or straight into what is not a regular file.
// The temporary is opened with O_TMPFILE in the target's directory and
// linked through /proc/self/fd on commit; where that is not to be had,
// mkstemp names it at once. Either name is short and hidden
// (".quorin.XXXXXX"), and is in the table of temporaries while it exists.
#include "platform/files/output_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <optional>
#include <random>

#include "platform/files/temporaries.h"

namespace files {
namespace {

constexpr const char* kTempName = ".quorin.";

mode_t current_umask() {
  mode_t mask = umask(0);
  umask(mask);
  return mask;
}

// The permissions the new file gets: those of the file it replaces, so that
// a summary kept private stays private.
mode_t mode_for(const std::string& target) {
  struct stat st {};
  if (::stat(target.c_str(), &st) == 0 && S_ISREG(st.st_mode)) {
    return st.st_mode & 0777;
  }
  return 0666 & ~current_umask();
}

// An unnamed file in dir that can be linked later, or -1.
int open_unnamed(const std::string& dir) {
  int fd = ::open(dir.c_str(), O_TMPFILE | O_WRONLY | O_CLOEXEC, 0600);
  if (fd < 0) {
    return -1;
  }
  std::string proc = "/proc/self/fd/" + std::to_string(fd);
  if (::access(proc.c_str(), F_OK) != 0) {
    ::close(fd);
    return -1;
  }
  return fd;
}

std::string random_suffix() {
  static std::minstd_rand rng(static_cast<unsigned>(std::random_device{}()));
  static constexpr char kChars[] = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
  std::string s(6, 'x');
  for (char& c : s) {
    c = kChars[rng() % (sizeof kChars - 1)];
  }
  return s;
}

// A stream writing straight into what d names; null on failure.
std::FILE* open_straight(const Destination& d) {
  int fd = -1;
  if (d.kind == DestinationKind::kDescriptor) {
    // What was printed before goes out first.
    std::fflush(stdout);
    fd = ::fcntl(d.descriptor, F_DUPFD_CLOEXEC, 0);
  } else {
    fd = ::open(d.path.c_str(), O_WRONLY | O_NOCTTY | O_CLOEXEC);
  }
  if (fd < 0) {
    return nullptr;
  }
  std::FILE* stream = fdopen(fd, "w");
  if (stream == nullptr) {
    ::close(fd);
  }
  return stream;
}

}  // namespace

OutputFile::~OutputFile() {
  discard();
}

bool OutputFile::open(const std::string& target) {
  discard();
  std::optional<Destination> destination = output_destination(target);
  if (!destination) {
    errno = ELOOP;
    return false;
  }
  if (destination->kind != DestinationKind::kReplace) {
    stream_ = open_straight(*destination);
    straight_ = stream_ != nullptr;
    return straight_;
  }
  target_ = destination->path;
  const std::string dir = directory_of(target_);
  const mode_t mode = mode_for(target_);
  int fd = open_unnamed(dir);
  if (fd < 0) {
    temp_ = dir + "/" + kTempName + "XXXXXX";
    fd = mkostemp(temp_.data(), O_CLOEXEC);
    if (fd < 0) {
      temp_.clear();
      return false;
    }
    slot_ = temporaries::add(temp_);
  }
  fchmod(fd, mode);
  stream_ = fdopen(fd, "w");
  if (stream_ == nullptr) {
    close(fd);
    forget_temporary();
    return false;
  }
  return true;
}

bool OutputFile::open_growing(const std::string& target) {
  discard();
  std::optional<Destination> destination = output_destination(target);
  if (!destination) {
    errno = ELOOP;
    return false;
  }
  if (destination->kind != DestinationKind::kReplace) {
    stream_ = open_straight(*destination);
  } else {
    int fd = ::open(destination->path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
    stream_ = fd >= 0 ? fdopen(fd, "w") : nullptr;
    if (fd >= 0 && stream_ == nullptr) {
      close(fd);
    }
  }
  straight_ = stream_ != nullptr;
  return straight_;
}

int OutputFile::descriptor() const {
  return stream_ != nullptr ? fileno(stream_) : -1;
}

bool OutputFile::name_temporary() {
  if (!temp_.empty()) {
    return true;
  }
  const std::string proc = "/proc/self/fd/" + std::to_string(fileno(stream_));
  const std::string dir = directory_of(target_);
  for (int attempt = 0; attempt < 100; ++attempt) {
    temp_ = dir + "/" + kTempName + random_suffix();
    slot_ = temporaries::add(temp_);
    if (::linkat(AT_FDCWD, proc.c_str(), AT_FDCWD, temp_.c_str(), AT_SYMLINK_FOLLOW) == 0) {
      return true;
    }
    temporaries::drop(slot_);
    slot_ = -1;
    temp_.clear();
    if (errno != EEXIST) {
      return false;
    }
  }
  return false;
}

void OutputFile::forget_temporary() {
  if (!temp_.empty()) {
    unlink(temp_.c_str());
    temporaries::drop(slot_);
    slot_ = -1;
    temp_.clear();
  }
}

bool OutputFile::commit() {
  if (stream_ == nullptr) {
    return false;
  }
  bool ok = std::fflush(stream_) == 0 && !std::ferror(stream_);
  if (straight_) {
    ok = (std::fclose(stream_) == 0) && ok;
    stream_ = nullptr;
    straight_ = false;
    return ok;
  }
  ok = ok && name_temporary();
  ok = (std::fclose(stream_) == 0) && ok;
  stream_ = nullptr;
  ok = ok && std::rename(temp_.c_str(), target_.c_str()) == 0;
  if (!ok) {
    forget_temporary();
    return false;
  }
  temporaries::drop(slot_);
  slot_ = -1;
  temp_.clear();
  return true;
}

void OutputFile::discard() {
  if (stream_ != nullptr) {
    std::fclose(stream_);
    stream_ = nullptr;
  }
  straight_ = false;
  forget_temporary();
}

bool remove_file(const std::string& path) {
  return unlink(path.c_str()) == 0 || errno == ENOENT;
}

bool remove_output(const std::string& path) {
  std::optional<Destination> destination = output_destination(path);
  if (!destination) {
    return false;
  }
  return destination->kind != DestinationKind::kReplace || remove_file(destination->path);
}

}  // namespace files
