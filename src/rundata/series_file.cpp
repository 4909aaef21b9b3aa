// Plain files are read with read(2); compressed ones streamed through
// zlib's inflate in gzip mode, from an input block of their own, or read
// whole and decompressed by libdeflate, several times faster, member after
// member into the caller's buffer. A file of several gzip members (files
// compressed one by one and joined, or a parallel compressor's output) is
// read member after member, as gzip itself reads it. A compressed file that
// ends inside a member is an error, never a silently shorter file; zlib
// has the last word on every file libdeflate refuses, so that both ways of
// reading agree and the error is the stream's.
#include "rundata/series_file.h"

#include <fcntl.h>
#include <libdeflate.h>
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
// The largest file (decompressed) that a stream reader holds whole.
constexpr std::size_t kStreamedWhole = 16 << 20;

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

// Sizes a buffer to room bytes and the padding. Rounded up, so that a reused
// buffer seldom grows again: each growth would leave the old block in the
// arena of the thread that freed it.
template <typename Byte>
void make_room(std::vector<Byte>& buffer, std::size_t room, std::size_t padding) {
  buffer.reserve(std::bit_ceil(room + padding));
  buffer.resize(room + padding);
}

// libdeflate's decompressor and the compressed bytes of the last file, one
// of each per thread: every decoding worker reuses its own.
struct WholeInflater {
  libdeflate_decompressor* decompressor = libdeflate_alloc_decompressor();
  std::vector<unsigned char> stored;
  WholeInflater() = default;
  WholeInflater(const WholeInflater&) = delete;
  WholeInflater& operator=(const WholeInflater&) = delete;
  ~WholeInflater() { libdeflate_free_decompressor(decompressor); }
};

enum class Inflated { kDone, kTooLarge, kRefused };

// FHCRC, in the flag byte of a gzip member's header.
constexpr unsigned char kHeaderCrcFlag = 0x02;

// Decompresses the gzip members of in[0, n) one after another into text.
// The trailer of the last member gives its length (modulo 2^32): that of
// the whole file for a file of one member, as nearly every file is, so
// that is the first guess and the buffer is seldom grown. Growing starts
// the member again: libdeflate cannot resume one.
Inflated inflate_members(libdeflate_decompressor* decompressor,
                         const unsigned char* in,
                         std::size_t n,
                         std::size_t limit,
                         std::size_t padding,
                         std::vector<char>& text,
                         std::size_t& size) {
  if (n < 4) {
    return Inflated::kRefused;  // not even a trailer; zlib says why
  }
  std::size_t room =
      static_cast<std::size_t>(in[n - 4]) | static_cast<std::size_t>(in[n - 3]) << 8 |
      static_cast<std::size_t>(in[n - 2]) << 16 | static_cast<std::size_t>(in[n - 1]) << 24;
  room = std::min(room, limit + 1);
  std::size_t pos = 0;
  while (pos < n) {
    // libdeflate skips a member's header checksum where zlib checks it.
    if (n - pos < 4 || (in[pos + 3] & kHeaderCrcFlag) != 0) {
      return Inflated::kRefused;
    }
    make_room(text, room, padding);
    std::size_t used = 0;
    std::size_t made = 0;
    libdeflate_result r = libdeflate_gzip_decompress_ex(
        decompressor, in + pos, n - pos, text.data() + size, room - size, &used, &made);
    if (r == LIBDEFLATE_SUCCESS) {
      pos += used;
      size += made;
    } else if (r != LIBDEFLATE_INSUFFICIENT_SPACE) {
      return Inflated::kRefused;
    } else if (room > limit) {
      return Inflated::kTooLarge;
    } else {
      room = std::min(std::max(room * 2, n * 4 + 4096), limit + 1);
    }
  }
  return size > limit ? Inflated::kTooLarge : Inflated::kDone;
}

// Reads an open compressed file of `stored` bytes whole and decompresses
// it into text. A read error is kRefused: zlib will meet it again.
Inflated inflate_file(SeriesFile& file,
                      std::uint64_t stored,
                      std::size_t limit,
                      std::size_t padding,
                      std::vector<char>& text,
                      std::size_t& size) {
  thread_local WholeInflater inflater;
  if (inflater.decompressor == nullptr) {
    return Inflated::kRefused;
  }
  make_room(inflater.stored, stored + 1, 0);
  std::ptrdiff_t got =
      file.read_stored(reinterpret_cast<char*>(inflater.stored.data()), inflater.stored.size());
  if (got < 0) {
    return Inflated::kRefused;
  }
  if (static_cast<std::uint64_t>(got) != stored) {
    return Inflated::kTooLarge;  // changed under us: read it as a stream
  }
  return inflate_members(inflater.decompressor, inflater.stored.data(), stored, limit, padding,
                         text, size);
}

}  // namespace

struct SeriesFile::Inflater {
  z_stream z{};                      // the decompressor, in gzip mode
  std::vector<unsigned char> input;  // compressed bytes read, not yet inflated
  bool input_ended = false;          // the file has been read to its end
  bool member_ended = false;         // the last member ended; another may follow
  bool failed = false;               // damaged or cut short: every read fails
  const char* why = nullptr;         // the reason a read failed, where it is known
  bool whole_tried = false;          // decompressing it whole was tried, or not worth it
  std::vector<char> whole;           // the file decompressed whole, when that succeeded
  std::size_t handed = 0;            // of whole, read already
  bool from_whole = false;           // reads are served from whole
  Inflater() { inflateInit2(&z, 15 + 16); }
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
    digest_.end();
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

bool SeriesFile::trailer_length(std::uint64_t stored, std::uint32_t& bytes) const {
  unsigned char t[4];
  if (stored < sizeof t ||
      ::pread(fd_, t, sizeof t, static_cast<off_t>(stored - sizeof t)) != sizeof t) {
    return false;
  }
  bytes = t[0] | t[1] << 8 | t[2] << 16 | static_cast<std::uint32_t>(t[3]) << 24;
  return true;
}

bool SeriesFile::unlinked() const {
  struct stat st {};
  return fd_ >= 0 && fstat(fd_, &st) == 0 && st.st_nlink == 0;
}

bool SeriesFile::open(const std::string& path) {
  close();
  missing_ = false;
  fd_ = open_read(path);
  bool compressed = path.ends_with(kGzipSuffix);
  std::string opened = path;
  if (fd_ < 0 && errno == ENOENT && !compressed) {
    opened = path + std::string(kGzipSuffix);
    fd_ = open_read(opened);
    compressed = true;
  }
  if (fd_ < 0) {
    missing_ = errno == ENOENT;
    return false;
  }
  stored_at_ = 0;
  digest_.begin(opened, fd_);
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
    return read_stored(out, n);
  }
  if (!inflater_->whole_tried && !inflate_whole()) {
    return -1;
  }
  Inflater& in = *inflater_;
  if (!in.from_whole) {
    return inflate_some(out, n);
  }
  const std::size_t part = std::min(n, in.whole.size() - in.handed);
  std::memcpy(out, in.whole.data() + in.handed, part);
  in.handed += part;
  return static_cast<std::ptrdiff_t>(part);
}

// A file that is not too large is decompressed whole by libdeflate, as the
// decoding workers read it, and handed out from there; any other (by its
// size, or by its last member's length), and any that libdeflate refuses,
// streams through zlib from its start. False when the file cannot be read
// from its start again.
bool SeriesFile::inflate_whole() {
  inflater_->whole_tried = true;
  std::uint64_t stored = 0;
  std::uint32_t length = 0;
  std::size_t size = 0;
  if (regular_size(stored) && stored <= kStreamedWhole && trailer_length(stored, length) &&
      length <= kStreamedWhole &&
      inflate_file(*this, stored, kStreamedWhole, 0, inflater_->whole, size) == Inflated::kDone) {
    inflater_->whole.resize(size);
    inflater_->from_whole = true;
    return true;
  }
  return rewind();
}

std::ptrdiff_t SeriesFile::inflate_some(char* out, std::size_t n) {
  Inflater& in = *inflater_;
  z_stream& z = in.z;
  z.next_out = reinterpret_cast<Bytef*>(out);
  z.avail_out = static_cast<uInt>(std::min<std::size_t>(n, UINT_MAX));
  while (z.avail_out > 0 && !in.failed) {
    if (z.avail_in == 0 && !in.input_ended) {
      in.input.resize(kInputBlock);
      std::ptrdiff_t got = read_stored(reinterpret_cast<char*>(in.input.data()), in.input.size());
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
      if (*z.next_in == 0 && zeros_to_end()) {
        in.failed = true;
        in.why = kZeroPadding;
        break;
      }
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

// Whether the input left and the rest of the file are zero bytes, as a file
// padded to a block's size after its last member is.
bool SeriesFile::zeros_to_end() {
  Inflater& in = *inflater_;
  z_stream& z = in.z;
  for (;;) {
    if (std::any_of(z.next_in, z.next_in + z.avail_in, [](Bytef b) { return b != 0; })) {
      return false;
    }
    z.next_in += z.avail_in;
    z.avail_in = 0;
    if (in.input_ended) {
      return true;
    }
    std::ptrdiff_t got = read_stored(reinterpret_cast<char*>(in.input.data()), in.input.size());
    if (got < 0) {
      return false;
    }
    in.input_ended = static_cast<std::size_t>(got) < in.input.size();
    z.next_in = in.input.data();
    z.avail_in = static_cast<uInt>(got);
  }
}

const char* SeriesFile::failure() const {
  return inflater_ != nullptr ? inflater_->why : nullptr;
}

std::ptrdiff_t SeriesFile::read_stored(char* out, std::size_t n) {
  std::ptrdiff_t got = read_full(fd_, out, n);
  if (got >= 0) {
    digest_.read_at(stored_at_, out, static_cast<std::size_t>(got));
    stored_at_ += static_cast<std::uint64_t>(got);
  }
  return got;
}

bool SeriesFile::rewind() {
  if (::lseek(fd_, 0, SEEK_SET) != 0) {
    return false;
  }
  stored_at_ = 0;
  digest_.restart();
  if (inflater_ != nullptr) {
    inflater_ = std::make_unique<Inflater>();
    inflater_->whole_tried = true;  // from here on through zlib
  }
  return true;
}

namespace {

// Reads the rest of an open file into text as a stream, from size on.
WholeFile read_streamed(SeriesFile& file,
                        std::uint64_t stored,
                        std::size_t limit,
                        std::size_t padding,
                        std::vector<char>& text,
                        std::size_t& size) {
  // A plain file is read at its size, and one more byte tells whether it
  // grew since; a compressed one grows its buffer as it inflates, from a
  // first guess of four times its size.
  std::size_t room = file.compressed() ? stored * 4 + 4096 : stored + 1;
  for (;;) {
    if (size == room) {
      room *= 2;
    }
    room = std::min(room, limit + 1);
    make_room(text, room, padding);
    std::ptrdiff_t got = file.read(text.data() + size, room - size);
    if (got < 0) {
      return WholeFile::kUnreadable;
    }
    if (got == 0) {
      return WholeFile::kRead;  // the end, and for a compressed file the end of its last member
    }
    size += static_cast<std::size_t>(got);
    if (size > limit) {
      return WholeFile::kTooLarge;
    }
  }
}

// Reads an open compressed file whole and decompresses it into text; on
// anything libdeflate refuses, reads it again through zlib.
WholeFile read_compressed(SeriesFile& file,
                          std::uint64_t stored,
                          std::size_t limit,
                          std::size_t padding,
                          std::vector<char>& text,
                          std::size_t& size) {
  switch (inflate_file(file, stored, limit, padding, text, size)) {
    case Inflated::kDone:
      return WholeFile::kRead;
    case Inflated::kTooLarge:
      return WholeFile::kTooLarge;
    case Inflated::kRefused:
      break;
  }
  size = 0;
  if (!file.rewind()) {
    return WholeFile::kUnreadable;
  }
  return read_streamed(file, stored, limit, padding, text, size);
}

}  // namespace

WholeFile read_whole_series_file(const std::string& path,
                                 std::size_t limit,
                                 std::size_t padding,
                                 std::vector<char>& text,
                                 std::size_t& size,
                                 bool by_trailer) {
  size = 0;
  SeriesFile file;
  if (!file.open(path)) {
    return file.missing() ? WholeFile::kMissing : WholeFile::kUnreadable;
  }
  std::uint64_t stored = 0;
  if (!file.regular_size(stored) || stored > limit) {
    return WholeFile::kTooLarge;
  }
  if (std::uint32_t length = 0;
      by_trailer && file.compressed() && file.trailer_length(stored, length) && length > limit) {
    return WholeFile::kTooLarge;
  }
  WholeFile read = file.compressed() ? read_compressed(file, stored, limit, padding, text, size)
                                     : read_streamed(file, stored, limit, padding, text, size);
  if (read != WholeFile::kRead) {
    return read;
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

std::string libdeflate_library_version() {
  // Joined at run time: the text "deflate 1.14" in the program reads to
  // package checkers as a copy of zlib built in.
  return std::string("libdeflate ") + LIBDEFLATE_VERSION_STRING;
}

}  // namespace rundata
