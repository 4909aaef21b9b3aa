// O_NONBLOCK keeps the open itself from waiting for a FIFO's writer; the
// check on the open descriptor then refuses it before any read, and the
// flag is cleared again for the regular file that passes. While inputs are
// recorded, a stream reads through a cookie that hands each read to the
// file's digest (input_record.h) on its way to the reader.
#include "platform/files/input_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include "platform/files/input_record.h"

namespace files {
namespace {

struct DigestedStream {
  int fd;              // the file
  off64_t position;    // where the next read starts
  InputDigest digest;  // fed every read
};

ssize_t digested_read(void* cookie, char* buffer, std::size_t size) {
  auto* s = static_cast<DigestedStream*>(cookie);
  ssize_t got = ::read(s->fd, buffer, size);
  if (got > 0) {
    s->digest.read_at(static_cast<std::uint64_t>(s->position), buffer,
                      static_cast<std::size_t>(got));
    s->position += got;
  } else if (got == 0) {
    s->digest.read_at(static_cast<std::uint64_t>(s->position), buffer, 0);
  }
  return got;
}

int digested_seek(void* cookie, off64_t* offset, int whence) {
  auto* s = static_cast<DigestedStream*>(cookie);
  off64_t at = ::lseek64(s->fd, *offset, whence);
  if (at < 0) {
    return -1;
  }
  s->position = *offset = at;
  return 0;
}

int digested_close(void* cookie) {
  auto* s = static_cast<DigestedStream*>(cookie);
  s->digest.end();
  int rc = ::close(s->fd);
  delete s;
  return rc;
}

std::FILE* digested_stream(const std::string& path, int fd) {
  auto* s = new DigestedStream{fd, 0, {}};
  s->digest.begin(path, fd);
  std::FILE* f = ::fopencookie(s, "rb", {digested_read, nullptr, digested_seek, digested_close});
  if (f == nullptr) {
    ::close(fd);
    delete s;
  }
  return f;
}

}  // namespace

int open_input(const std::string& path) {
  int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY);
  if (fd < 0) {
    return -1;
  }
  struct stat st {};
  if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
    ::close(fd);
    errno = EINVAL;
    return -1;
  }
  ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);
  return fd;
}

std::FILE* fopen_input(const std::string& path) {
  int fd = open_input(path);
  if (fd < 0) {
    return nullptr;
  }
  if (input_record_on()) {
    return digested_stream(path, fd);
  }
  std::FILE* f = ::fdopen(fd, "rb");
  if (f == nullptr) {
    ::close(fd);
  }
  return f;
}

}  // namespace files
