// Reads each file of a series with read(2) into one reused 1 MiB block and
// cuts lines out of it in place: no per-line copies, no stdio locking. The
// block is followed by slack so that the decoder may read ahead of a line.
// A line longer than the block is handed out in pieces, which the decoder
// then refuses as too long.
#include "rundata/series.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "platform/files/input_file.h"
#include "platform/files/paths.h"

namespace rundata {
namespace {

constexpr std::size_t kBlock = 1 << 20;

int open_read(const std::string& path) {
  int fd = files::open_input(path);
  if (fd >= 0) {
    posix_fadvise(fd, 0, 0, POSIX_FADV_SEQUENTIAL);
  }
  return fd;
}

}  // namespace

std::string series_base_name(std::string_view first_name) {
  std::string_view base = first_name.substr(0, first_name.find('.'));
  return std::string(base.substr(0, 12));
}

Series::~Series() {
  close();
}

void Series::close() {
  if (fd_ >= 0) {
    ::close(fd_);
    fd_ = -1;
  }
}

bool Series::open(std::string_view directory, std::string_view first_name) {
  close();
  directory_ = directory;
  base_ = series_base_name(first_name);
  name_ = first_name;
  number_ = 1;
  single_ = false;
  failed_ = false;
  eof_ = false;
  line_number_ = 0;
  pos_ = end_ = 0;
  buf_.assign(kBlock + kReadAhead, '\0');
  fd_ = open_read(files::join(directory, first_name));
  return fd_ >= 0;
}

bool Series::open_one(std::string_view directory, std::string_view name) {
  bool ok = open(directory, name);
  single_ = true;
  return ok;
}

// Moves the unread rest to the front and reads more; false when nothing new
// came (end of file or error).
bool Series::fill() {
  if (pos_ > 0) {
    std::memmove(buf_.data(), buf_.data() + pos_, end_ - pos_);
    end_ -= pos_;
    pos_ = 0;
  }
  std::size_t before = end_;
  while (end_ < kBlock) {
    ssize_t got = ::read(fd_, buf_.data() + end_, kBlock - end_);
    if (got < 0 && errno == EINTR) {
      continue;
    }
    if (got < 0) {
      failed_ = true;
      eof_ = true;
      break;
    }
    if (got == 0) {
      eof_ = true;
      break;
    }
    end_ += static_cast<std::size_t>(got);
  }
  return end_ > before;
}

bool Series::next_line_in_file(std::string_view& line) {
  if (fd_ < 0 || failed_) {
    return false;
  }
  for (;;) {
    const char* start = buf_.data() + pos_;
    std::size_t avail = end_ - pos_;
    // Most lines end within 16 bytes: look there without a call first.
    std::uint32_t nl = newline_mask16(start);
    nl &= avail >= 16 ? 0xFFFFu : (1u << avail) - 1;
    const void* found = nl != 0 ? start + __builtin_ctz(nl) : std::memchr(start, '\n', avail);
    if (found != nullptr) {
      std::size_t len = static_cast<const char*>(found) - start + 1;
      line = std::string_view(start, len);
      pos_ += len;
      ++line_number_;
      return true;
    }
    bool full = pos_ == 0 && end_ == kBlock;
    if (eof_ || full) {
      if (pos_ == end_) {
        return false;
      }
      line = std::string_view(start, end_ - pos_);
      pos_ = end_;
      ++line_number_;
      return true;
    }
    fill();  // adds data or reaches the end: the loop always moves on
  }
}

bool Series::open_numbered() {
  close();
  ++number_;
  name_ = base_ + "." + std::to_string(number_);
  line_number_ = 0;
  pos_ = end_ = 0;
  eof_ = false;
  fd_ = open_read(files::series_file(directory_, base_, number_));
  if (fd_ < 0) {
    // A missing number ends the series; one that is there but cannot be
    // opened would silently cut the run short, so it counts as an error.
    failed_ = errno != ENOENT;
    return false;
  }
  return true;
}

bool Series::next_line(std::string_view& line) {
  for (;;) {
    if (next_line_in_file(line)) {
      return true;
    }
    if (fd_ < 0 || failed_ || single_) {
      return false;
    }
    bool was_empty = line_number_ == 0;
    if (was_empty && number_ > 1) {
      close();  // an empty numbered file ends the series
      return false;
    }
    if (!open_numbered()) {
      return false;
    }
  }
}

bool Replay::open(std::string_view directory, std::string_view first_name) {
  first = 1;
  error_.clear();
  failed_ = false;
  return series.open(directory, first_name);
}

bool Replay::open_file(std::string_view directory, std::string_view name) {
  error_.clear();
  failed_ = false;
  return series.open_one(directory, name);
}

Step Replay::fail(std::string message) {
  error_ = std::move(message);
  failed_ = true;
  return Step::kBad;
}

Step Replay::bad_line(std::uint64_t number) {
  error_ = "bad line " + std::to_string(number) + " in " + series.file_name();
  return Step::kBad;
}

Step Replay::read_failed() {
  return fail("cannot read " + series.file_name());
}

Step Replay::next() {
  if (failed_) {
    return Step::kEnd;
  }
  while (series.next_line(line_)) {
    switch (t_read_ahead(line_.data(), line_.size(), lo, first, genotypes)) {
      case kEventLine:
        return Step::kEvent;
      case kBlankLine:
        continue;
      case kHeaderLine:
        if (auto h = read_fragment_header(line_)) {
          header_ = *h;
          lo.ctime = h->ctime;  // the events after the header count on from its time
          lo.time = h->time;
          return Step::kHeader;
        }
        return bad_line(series.line_number());
      default:
        return bad_line(series.line_number());
    }
  }
  return series.failed() ? read_failed() : Step::kEnd;
}

bool Replay::population(PopulationLine& p) {
  if (!series.next_line_in_file(line_)) {
    // The file ended inside the header: the missing line is the bad one.
    series.failed() ? read_failed() : bad_line(series.line_number() + 1);
    return false;
  }
  auto read = read_population_line(line_);
  if (!read) {
    bad_line(series.line_number());
    return false;
  }
  p = *read;
  return true;
}

}  // namespace rundata
