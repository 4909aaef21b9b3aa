// Plain files are read with read(2); compressed ones through zlib's inflate
// in gzip mode, from an input block of their own. A file of several gzip
// members (files compressed one by one and joined, or a parallel
// compressor's output) is read member after member, as gzip itself reads
// it. A compressed file that ends inside a member is an error, never a
// silently shorter file.
#include "rundata/series_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <zlib.h>

#include <algorithm>
#include <bit>
#include <cerrno>
#include <climits>
#include <cstring>

#include "platform/files/input_file.h"
#include "platform/files/paths.h"

namespace rundata {
namespace {

constexpr std::size_t kInputBlock = 256 << 10;

int open_read(const std::string& path) {
  int fd = files::open_input(path);
  if (fd >= 0) {
    posix_fadvise(fd, 0, 0, POSIX_FADV_SEQUENTIAL);
  }
  return fd;
}

// read(2) until n bytes or the end: the number read, -1 on an error.
std::ptrdiff_t read_full(int fd, char* out, std::size_t n) {
  std::size_t got = 0;
  while (got < n) {
    ssize_t r = ::read(fd, out + got, n - got);
    if (r < 0 && errno == EINTR) {
      continue;
    }
    if (r < 0) {
      return -1;
    }
    if (r == 0) {
      break;
    }
    got += static_cast<std::size_t>(r);
  }
  return static_cast<std::ptrdiff_t>(got);
}

}  // namespace

struct SeriesFile::Inflater {
  z_stream z{};                         // the decompressor, in gzip mode
  std::vector<unsigned char> input;     // compressed bytes read, not yet inflated
  bool input_ended = false;             // the file has been read to its end
  bool member_ended = false;            // the last member ended; another may follow
  bool failed = false;                  // damaged or cut short: every read fails
  Inflater() : input(kInputBlock) { inflateInit2(&z, 15 + 16); }
  ~Inflater() { inflateEnd(&z); }
};

Found find_series_file(const std::string& path) {
  struct stat st {};
  if (::stat(path.c_str(), &st) == 0) {
    return Found::kPlain;
  }
  if (errno != ENOENT) {
    return Found::kUnreadable;
  }
  if (::stat((path + std::string(kGzipSuffix)).c_str(), &st) == 0) {
    return Found::kCompressed;
  }
  return errno == ENOENT ? Found::kMissing : Found::kUnreadable;
}

SeriesFile::SeriesFile() = default;

SeriesFile::~SeriesFile() {
  close();
}

void SeriesFile::close() {
  if (fd_ >= 0) {
    ::close(fd_);
    fd_ = -1;
  }
  inflater_.reset();
}

bool SeriesFile::regular_size(std::uint64_t& bytes) const {
  struct stat st {};
  if (fd_ < 0 || fstat(fd_, &st) != 0 || !S_ISREG(st.st_mode)) {
    return false;
  }
  bytes = static_cast<std::uint64_t>(st.st_size);
  return true;
}

bool SeriesFile::open(const std::string& path) {
  close();
  missing_ = false;
  fd_ = open_read(path);
  bool compressed = path.ends_with(kGzipSuffix);
  if (fd_ < 0 && errno == ENOENT && !compressed) {
    fd_ = open_read(path + std::string(kGzipSuffix));
    compressed = true;
  }
  if (fd_ < 0) {
    missing_ = errno == ENOENT;
    return false;
  }
  if (compressed) {
    inflater_ = std::make_unique<Inflater>();
  }
  return true;
}

std::ptrdiff_t SeriesFile::read(char* out, std::size_t n) {
  if (fd_ < 0) {
    return -1;
  }
  if (inflater_ == nullptr) {
    return read_full(fd_, out, n);
  }
  return inflate_some(out, n);
}

std::ptrdiff_t SeriesFile::inflate_some(char* out, std::size_t n) {
  Inflater& in = *inflater_;
  z_stream& z = in.z;
  z.next_out = reinterpret_cast<Bytef*>(out);
  z.avail_out = static_cast<uInt>(std::min<std::size_t>(n, UINT_MAX));
  while (z.avail_out > 0 && !in.failed) {
    if (z.avail_in == 0 && !in.input_ended) {
      std::ptrdiff_t got = read_full(fd_, reinterpret_cast<char*>(in.input.data()), in.input.size());
      if (got < 0) {
        in.failed = true;
        break;
      }
      in.input_ended = static_cast<std::size_t>(got) < in.input.size();
      z.next_in = in.input.data();
      z.avail_in = static_cast<uInt>(got);
    }
    if (z.avail_in == 0) {
      // The file has ended: well, between members; cut short, inside one.
      in.failed = !in.member_ended;
      break;
    }
    if (in.member_ended) {
      inflateReset(&z);
      in.member_ended = false;
    }
    int rc = inflate(&z, Z_NO_FLUSH);
    if (rc == Z_STREAM_END) {
      in.member_ended = true;
    } else if (rc != Z_OK && rc != Z_BUF_ERROR) {
      in.failed = true;
    }
  }
  const std::size_t made = n - z.avail_out;
  if (in.failed && made == 0) {
    return -1;
  }
  return static_cast<std::ptrdiff_t>(made);
}

WholeFile read_whole_series_file(const std::string& path,
                                 std::size_t limit,
                                 std::size_t padding,
                                 std::vector<char>& text,
                                 std::size_t& size) {
  size = 0;
  SeriesFile file;
  if (!file.open(path)) {
    return file.missing() ? WholeFile::kMissing : WholeFile::kUnreadable;
  }
  std::uint64_t stored = 0;
  if (!file.regular_size(stored) || stored > limit) {
    return WholeFile::kTooLarge;
  }
  // A plain file is read at its size, and one more byte tells whether it
  // grew since; a compressed one grows its buffer as it inflates, from a
  // first guess of four times its size.
  std::size_t room = file.compressed() ? stored * 4 + 4096 : stored + 1;
  for (;;) {
    if (size == room) {
      room *= 2;
    }
    room = std::min(room, limit + 1);
    // Rounded up, so that a reused buffer seldom grows again: each growth
    // would leave the old block in the arena of the thread that freed it.
    text.reserve(std::bit_ceil(room + padding));
    text.resize(room + padding);
    std::ptrdiff_t got = file.read(text.data() + size, room - size);
    if (got < 0) {
      return WholeFile::kUnreadable;
    }
    if (got == 0) {
      break;  // the end, and for a compressed file the end of its last member
    }
    size += static_cast<std::size_t>(got);
    if (size > limit) {
      return WholeFile::kTooLarge;
    }
  }
  if (!file.compressed() && size != stored) {
    return WholeFile::kTooLarge;  // changed under us: read it as a stream
  }
  if (size == 0) {
    return WholeFile::kEmpty;
  }
  text.resize(size + padding);
  std::fill(text.begin() + static_cast<std::ptrdiff_t>(size), text.end(), '\0');
  return WholeFile::kRead;
}

bool series_file_opens(std::string_view dir, std::string_view name) {
  const std::string path = files::join(dir, name);
  struct stat st {};
  for (const std::string& p : {path, path + std::string(kGzipSuffix)}) {
    if (::stat(p.c_str(), &st) == 0) {
      int fd = files::open_input(p);
      if (fd < 0) {
        return false;
      }
      ::close(fd);
      return true;
    }
  }
  return false;
}

}  // namespace rundata
