// Temporary-and-rename output. mkstemp creates files for the owner only, so
// the temporary gets the usual 0666 less umask before it is renamed.
#include "output_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

namespace files {
namespace {

mode_t current_umask() {
  mode_t mask = umask(0);
  umask(mask);
  return mask;
}

}  // namespace

OutputFile::~OutputFile() { discard(); }

bool OutputFile::open(const std::string& target) {
  discard();
  target_ = target;
  temp_ = target + ".XXXXXX";
  int fd = mkstemp(temp_.data());
  if (fd < 0) {
    temp_.clear();
    return false;
  }
  fchmod(fd, 0666 & ~current_umask());
  stream_ = fdopen(fd, "w");
  if (stream_ == nullptr) {
    close(fd);
    unlink(temp_.c_str());
    temp_.clear();
    return false;
  }
  return true;
}

int OutputFile::descriptor() const { return stream_ != nullptr ? fileno(stream_) : -1; }

bool OutputFile::commit() {
  if (stream_ == nullptr) {
    return false;
  }
  bool ok = std::fflush(stream_) == 0 && !std::ferror(stream_);
  ok = (std::fclose(stream_) == 0) && ok;
  stream_ = nullptr;
  ok = ok && std::rename(temp_.c_str(), target_.c_str()) == 0;
  if (!ok) {
    unlink(temp_.c_str());
  }
  temp_.clear();
  return ok;
}

void OutputFile::discard() {
  if (stream_ != nullptr) {
    std::fclose(stream_);
    stream_ = nullptr;
  }
  if (!temp_.empty()) {
    unlink(temp_.c_str());
    temp_.clear();
  }
}

bool remove_file(const std::string& path) { return unlink(path.c_str()) == 0 || errno == ENOENT; }

}  // namespace files
