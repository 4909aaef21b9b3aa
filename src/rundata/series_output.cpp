// Errors name the file they concern, as the command prints them. A
// compressed file is one gzip member, deflated at zlib's default level.
#include "rundata/series_output.h"

#include <zlib.h>

#include <cstdio>

#include "platform/files/paths.h"

namespace rundata {

// Holds the zlib stream of one gzip member. A window of 15 bits plus 16 asks zlib for a gzip
// header and trailer in place of its own; a constructor returns nothing, so ok keeps the result
// for write_out to test.
struct SeriesOutput::Deflater {
  z_stream z{};
  bool ok = false;
  Deflater() { ok = deflateInit2(&z, Z_DEFAULT_COMPRESSION, Z_DEFLATED, 15 + 16, 8,
                                 Z_DEFAULT_STRATEGY) == Z_OK; }
  ~Deflater() { deflateEnd(&z); }
};

SeriesOutput::SeriesOutput(std::string dir, std::string base, bool compress, bool growing)
    : dir_(std::move(dir)), base_(std::move(base)), compress_(compress), growing_(growing) {}

// Defined here because unique_ptr can delete a Deflater only where that type is complete. It does
// not call finish, which alone writes the end of a gzip member.
SeriesOutput::~SeriesOutput() = default;

std::string SeriesOutput::path(int n) const {
  return files::series_file(dir_, base_, n) + (compress_ ? ".gz" : "");
}

// Returns false so that callers can end with it; the path comes from number_, which must already
// be that of the failing file.
bool SeriesOutput::fail(const char* what) {
  error_ = std::string(what) + " " + path(number_);
  return false;
}

// Writes data to the open file, through the compressor when there is one;
// end_member ends the compressed member.
bool SeriesOutput::write_out(const char* data, std::size_t size, bool end_member) {
  if (deflater_ == nullptr) {
    return std::fwrite(data, 1, size, out_.stream()) == size;
  }
  z_stream& z = deflater_->z;
  z.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(data));
  z.avail_in = static_cast<uInt>(size);
  unsigned char chunk[1 << 16];
  for (;;) {
    z.next_out = chunk;
    z.avail_out = sizeof chunk;
    int rc = deflate(&z, end_member ? Z_FINISH : Z_NO_FLUSH);
    // Z_BUF_ERROR is let through: an empty put gives it, having nothing to compress, and then ends
    // below as a success.
    if (rc == Z_STREAM_ERROR || !deflater_->ok) {
      return false;
    }
    std::size_t made = sizeof chunk - z.avail_out;
    if (std::fwrite(chunk, 1, made, out_.stream()) != made) {
      return false;
    }
    // A full chunk may leave output pending: with all input taken but 65536 bytes made, another
    // round is needed. When ending the member, only Z_STREAM_END will do.
    if (end_member ? rc == Z_STREAM_END : z.avail_in == 0 && z.avail_out > 0) {
      return true;
    }
  }
}

bool SeriesOutput::next() {
  if (number_ > 0 && !finish()) {
    return false;
  }
  // Raised before the open, so that the path and any error name the new file.
  ++number_;
  bytes_ = 0;
  if (!(growing_ ? out_.open_growing(path(number_)) : out_.open(path(number_)))) {
    return fail("cannot create");
  }
  if (compress_) {
    deflater_ = std::make_unique<Deflater>();
  }
  return true;
}

bool SeriesOutput::put(const std::string& bytes) {
  if (!write_out(bytes.data(), bytes.size(), false)) {
    return fail("cannot write");
  }
  bytes_ += bytes.size();
  return true;
}

bool SeriesOutput::finish() {
  // A series with nothing put still gets file 1. next calls finish only above number 0, so the two
  // do not recurse.
  if (number_ == 0 && !next()) {
    return false;
  }
  // The gzip trailer must reach the stream before commit; a failure here discards the file
  // instead.
  bool ok = deflater_ == nullptr || write_out(nullptr, 0, true);
  deflater_.reset();
  if (!ok) {
    out_.discard();
    return fail("cannot write");
  }
  return out_.commit() || fail("cannot write");
}

bool SeriesOutput::flush() {
  return out_.stream() == nullptr || std::fflush(out_.stream()) == 0 || fail("cannot write");
}

bool write_whole_file(const std::string& path, const std::string& bytes, std::string& error) {
  files::OutputFile out;
  if (!out.open(path)) {
    error = "cannot create " + path;
    return false;
  }
  // A short write skips the commit.
  if (std::fwrite(bytes.data(), 1, bytes.size(), out.stream()) != bytes.size() || !out.commit()) {
    error = "cannot write " + path;
    return false;
  }
  return true;
}

// zlibVersion reports the library running, not the header compiled against.
std::string zlib_library_version() {
  return std::string("zlib ") + zlibVersion();
}

}  // namespace rundata
