// Reads each file of a series (plain, or decompressed as it is read) into
// one reused 1 MiB block and cuts lines out of it in place: no per-line
// copies, no stdio locking. The
// block is followed by slack so that the decoder may read ahead of a line.
// A line longer than the block is handed out in pieces, which the decoder
// then refuses as too long. Followed, a file's end is where the series
// waits (await_more): a line without its newline is kept unread until the
// rest comes, or the file is known to be finished.
#include "rundata/series.h"

#include <sys/stat.h>

#include <algorithm>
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
  stored_read_ = 0;
  lines_out_ = bytes_out_ = 0;
  buf_.assign(kBlock + kReadAhead, '\0');
  bool opened = open_first(files::join(directory, first_name));
  name_file(std::string(first_name));
  return opened;
}

// Followed, a first file (or a directory) that is not there yet is waited
// for, until the follow ends.
bool Series::open_first(const std::string& path) {
  bool opened = file_.open(path);
  while (!opened && follow_ != nullptr && file_.missing() &&
         follow_->wait(directory_) == Follow::Wait::kAgain) {
    opened = file_.open(path);
  }
  if (opened && follow_ != nullptr) {
    follow_->grew();
  }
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
    if (!file_.compressed()) {
      stored_read_ += static_cast<std::uint64_t>(got);
    }
  }
  return end_ > before;
}

bool Series::next_line_in_file(std::string_view& line) {
  if (!file_.is_open() || failed_) {
    return false;
  }
  bool finished = false;  // followed: the file will not grow, its last line is whole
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
      ++lines_out_;
      bytes_out_ += len;
      return true;
    }
    bool full = pos_ == 0 && end_ == kBlock;
    if (eof_ && !full && follow_ != nullptr && !finished) {
      const Grow grow = await_more();
      if (grow == Grow::kStop) {
        return false;  // a line without its newline is not handed out
      }
      // The wait may have moved the unread rest: look at it again.
      finished = grow == Grow::kDone;
      continue;
    }
    if (eof_ || full) {
      if (pos_ == end_) {
        return false;
      }
      line = std::string_view(start, end_ - pos_);
      ++lines_out_;
      bytes_out_ += end_ - pos_;
      pos_ = end_;
      ++line_number_;
      return true;
    }
    fill();  // adds data or reaches the end: the loop always moves on
  }
}

bool Series::skip(std::uint64_t bytes) {
  while (bytes > 0) {
    if (pos_ == end_ && (failed_ || !fill())) {
      return false;
    }
    const std::size_t n = static_cast<std::size_t>(std::min<std::uint64_t>(bytes, end_ - pos_));
    const auto lines =
        static_cast<std::uint64_t>(std::count(buf_.data() + pos_, buf_.data() + pos_ + n, '\n'));
    line_number_ += lines;
    lines_out_ += lines;
    bytes_out_ += n;
    pos_ += n;
    bytes -= n;
  }
  return true;
}

// Why a followed file can no longer be trusted to grow as the run goes on;
// empty while it can.
std::string Series::followed_trouble() const {
  struct stat st {};
  if (::stat(directory_.empty() ? "." : directory_.c_str(), &st) != 0 || !S_ISDIR(st.st_mode)) {
    return "the run directory " + directory_ + " was removed while it was followed";
  }
  if (file_.unlinked()) {
    return name_ + " was deleted while it was followed";
  }
  std::uint64_t size = 0;
  if (!file_.compressed() && file_.regular_size(size) && size < stored_read_) {
    return name_ + " was truncated while it was followed";
  }
  return {};
}

// At the end of a followed file: waits until it grows (kMore), is finished
// because the next number is there, or the follow ends by its idle time
// (kDone: the last line is taken as it is, as in a finished run), or the
// follow stops or the run goes wrong under it (kStop).
Series::Grow Series::await_more() {
  for (;;) {
    eof_ = false;
    if (fill()) {
      follow_->grew();
      return Grow::kMore;
    }
    if (failed_ || single_ || file_.compressed()) {
      return Grow::kDone;  // a compressed file is a finished one
    }
    if (std::string why = followed_trouble(); !why.empty()) {
      follow_->set_trouble(std::move(why));
      return Grow::kStop;
    }
    if (find_series_file(files::series_file(directory_, base_, number_ + 1)) != Found::kMissing) {
      // The writer finished this file before it began the next: what came
      // in between is read first.
      eof_ = false;
      if (fill()) {
        follow_->grew();
        return Grow::kMore;
      }
      return Grow::kDone;
    }
    if (find_series_file(files::series_file(directory_, base_, number_ + 2)) != Found::kMissing) {
      follow_->set_trouble(base_ + "." + std::to_string(number_ + 1) + " is missing, but " + base_ +
                           "." + std::to_string(number_ + 2) + " is there");
      return Grow::kStop;
    }
    switch (follow_->wait(directory_)) {
      case Follow::Wait::kAgain:
        continue;
      case Follow::Wait::kIdle:
        return Grow::kDone;
      case Follow::Wait::kStopped:
        return Grow::kStop;
    }
  }
}

std::uint64_t Series::bytes_behind() {
  std::uint64_t behind = end_ - pos_;
  std::uint64_t size = 0;
  if (!file_.compressed() && file_.regular_size(size) && size > stored_read_) {
    behind += size - stored_read_;
  }
  for (int n = number_ + 1;; ++n) {
    struct stat st {};
    if (::stat(files::series_file(directory_, base_, n).c_str(), &st) != 0) {
      return behind;
    }
    behind += static_cast<std::uint64_t>(st.st_size);
  }
}

bool Series::open_numbered() {
  close();
  ++number_;
  line_number_ = 0;
  pos_ = end_ = 0;
  stored_read_ = 0;
  eof_ = false;
  bool opened = file_.open(files::series_file(directory_, base_, number_));
  name_file(base_ + "." + std::to_string(number_));
  if (!opened) {
    // A missing number ends the series; one that is there but cannot be
    // opened would silently cut the run short, so it counts as an error.
    failed_ = !file_.missing();
    if (follow_ != nullptr && file_.missing()) {
      follow_->set_trouble(name_ + " was there, then deleted before it was read");
    }
    return false;
  }
  if (follow_ != nullptr) {
    follow_->grew();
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
    if (follow_ != nullptr && (follow_->ended() || !follow_->trouble().empty())) {
      return false;
    }
    // Followed, an empty file is one the writer has only begun.
    bool was_empty = line_number_ == 0 && follow_ == nullptr;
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
