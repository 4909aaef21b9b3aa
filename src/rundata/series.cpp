// Reads each file of a series (plain, or decompressed as it is read) into
// one reused 1 MiB block and cuts lines out of it in place: no per-line
// copies, no stdio locking. The
// block is followed by slack so that the decoder may read ahead of a line.
// A line longer than the block is handed out in pieces, which the decoder
// then refuses as too long.
#include "rundata/series.h"

#include <cstring>

#include "platform/files/paths.h"
#include "rundata/series_notice.h"

namespace rundata {
namespace {

constexpr std::size_t kBlock = 1 << 20;

}  // namespace

std::string series_base_name(std::string_view first_name) {
  std::string_view base = first_name.substr(0, first_name.find('.'));
  return std::string(base.substr(0, 12));
}

Series::~Series() {
  close();
}

void Series::close() {
  file_.close();
}

// The file's name as shown in messages: the compressed one's with its suffix.
void Series::name_file(std::string name) {
  name_ = std::move(name);
  if (file_.compressed() && !name_.ends_with(kGzipSuffix)) {
    name_ += kGzipSuffix;
  }
}

bool Series::open(std::string_view directory, std::string_view first_name) {
  close();
  directory_ = directory;
  first_name_ = first_name;
  base_ = series_base_name(first_name);
  number_ = 1;
  single_ = false;
  failed_ = false;
  failure_ = nullptr;
  eof_ = false;
  line_number_ = 0;
  pos_ = end_ = 0;
  buf_.assign(kBlock + kReadAhead, '\0');
  bool opened = file_.open(files::join(directory, first_name));
  name_file(std::string(first_name));
  return opened;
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
    std::ptrdiff_t got = file_.read(buf_.data() + end_, kBlock - end_);
    if (got < 0) {
      failure_ = file_.failure();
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
  if (!file_.is_open() || failed_) {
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
  line_number_ = 0;
  pos_ = end_ = 0;
  eof_ = false;
  bool opened = file_.open(files::series_file(directory_, base_, number_));
  name_file(base_ + "." + std::to_string(number_));
  if (!opened) {
    // A missing number ends the series; one that is there but cannot be
    // opened would silently cut the run short, so it counts as an error.
    failed_ = !file_.missing();
    return false;
  }
  return true;
}

bool Series::next_line(std::string_view& line) {
  for (;;) {
    if (next_line_in_file(line)) {
      return true;
    }
    if (!file_.is_open() || failed_ || single_) {
      return false;
    }
    bool was_empty = line_number_ == 0;
    if (was_empty && number_ > 1) {
      close();  // an empty numbered file ends the series
      say_series_end(directory_, first_name_, base_, number_);
      return false;
    }
    if (!open_numbered()) {
      if (!failed_) {
        say_series_end(directory_, first_name_, base_, number_);
      }
      return false;
    }
  }
}

bool Replay::open(std::string_view directory, std::string_view first_name) {
  series_notices.last.clear();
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
  const char* why = series.failure();
  return fail("cannot read " + series.file_name() +
              (why != nullptr ? std::string(": ") + why : ""));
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

void Replay::refuse_population() {
  bad_line(series.line_number());
}

}  // namespace rundata
