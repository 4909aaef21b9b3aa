// The run summary block reader. Lines are scanned as the conversions the
// summary has always been read with ("%d", "%lu", "%s") scan them, so a
// header or record is taken or refused as before; but a number is read in
// full and refused when its field cannot hold it, where the conversions
// wrapped it. A block comes back as a value and the cursor, not a FILE*,
// remembers where the next block starts.
#include "rundata/summary_reader.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstring>

#include "platform/files/input_file.h"

namespace rundata {

namespace {

// A NUL ends the text a conversion sees, as it did in the line buffer.
std::string_view scan_text(std::string_view line) {
  return line.substr(0, line.find('\0'));
}

// The conversions of a line, one after another, as scanf makes them.
class LineScan {
 public:
  explicit LineScan(std::string_view line) : rest_(scan_text(line)) {}

  // "%s": the next word; false at the end of the text.
  bool word(std::string_view* out = nullptr) {
    skip_space();
    std::size_t n = 0;
    while (n < rest_.size() && !is_space(rest_[n])) {
      ++n;
    }
    if (n == 0) {
      return false;
    }
    if (out != nullptr) {
      *out = rest_.substr(0, n);
    }
    rest_.remove_prefix(n);
    return true;
  }
  // "%d" or "%lu": an optional sign and digits, all of them read; false when
  // there are none. A value outside low..high is refused and noted.
  template <typename T>
  bool number(T* out, std::int64_t low, std::int64_t high) {
    skip_space();
    std::size_t n = 0;
    const bool negative = n < rest_.size() && rest_[n] == '-';
    if (n < rest_.size() && (rest_[n] == '-' || rest_[n] == '+')) {
      ++n;
    }
    const std::size_t digits = n;
    std::int64_t v = 0;
    bool fits = true;
    for (; n < rest_.size() && rest_[n] >= '0' && rest_[n] <= '9'; ++n) {
      // Past 2^40 no field can hold it; the digits are still all read.
      fits = fits && v < (std::int64_t{1} << 40);
      v = fits ? v * 10 + (rest_[n] - '0') : v;
    }
    if (n == digits) {
      return false;
    }
    rest_.remove_prefix(n);
    v = negative ? -v : v;
    if (!fits || v < low || v > high) {
      out_of_range_ = true;
      return false;
    }
    *out = static_cast<T>(v);
    return true;
  }
  bool out_of_range() const { return out_of_range_; }

 private:
  static bool is_space(char c) { return std::isspace(static_cast<unsigned char>(c)) != 0; }
  void skip_space() {
    while (!rest_.empty() && is_space(rest_.front())) {
      rest_.remove_prefix(1);
    }
  }

  std::string_view rest_;      // what the conversions have not read yet
  bool out_of_range_ = false;  // a number did not fit its field
};

constexpr std::int64_t kIntLow = INT32_MIN;
constexpr std::int64_t kIntHigh = INT32_MAX;
constexpr std::int64_t kUnsignedHigh = UINT32_MAX;

void note(bool* out_of_range, const LineScan& scan) {
  if (out_of_range != nullptr) {
    *out_of_range = scan.out_of_range();
  }
}

}  // namespace

bool summary_is_header(std::string_view line) {
  std::string_view first;
  return LineScan(line).word(&first) && first == "num_sp";
}

std::optional<SummaryHeader> summary_parse_header(std::string_view line, bool* out_of_range) {
  if (!summary_is_header(line)) {
    note(out_of_range, LineScan(line));
    return std::nullopt;
  }
  // "%*s%*s%d%*s%*s%lu%*s%*s%lu%*s%*s%d"
  LineScan scan(line);
  SummaryHeader h;
  const bool taken = scan.word() && scan.word() && scan.number(&h.num_sp, kIntLow, kIntHigh) &&
                     scan.word() && scan.word() && scan.number(&h.sctime, 0, kUnsignedHigh) &&
                     scan.word() && scan.word() && scan.number(&h.stime, 0, kUnsignedHigh) &&
                     scan.word() && scan.word() && scan.number(&h.update, kIntLow, kIntHigh);
  note(out_of_range, scan);
  return taken ? std::optional<SummaryHeader>(h) : std::nullopt;
}

std::optional<SummaryRecord> summary_parse_record(std::string_view line, bool* out_of_range) {
  // "%d%99s%d%d%d%d"; a line is never longer than the label's 99.
  LineScan scan(line);
  SummaryRecord r;
  std::string_view label;
  const bool taken =
      scan.number(&r.size, kIntLow, kIntHigh) && scan.word(&label) &&
      scan.number(&r.min, kIntLow, kIntHigh) && scan.number(&r.max, kIntLow, kIntHigh) &&
      scan.number(&r.end, kIntLow, kIntHigh) && scan.number(&r.beg, kIntLow, kIntHigh);
  note(out_of_range, scan);
  if (!taken) {
    return std::nullopt;
  }
  r.label = label;
  return r;
}

SummaryCursor::SummaryCursor(std::string text) : text_(std::move(text)) {}

std::optional<std::string_view> SummaryCursor::line_at(std::size_t at, std::size_t* after) const {
  if (at >= text_.size()) {
    return std::nullopt;
  }
  std::size_t end = text_.find('\n', at);
  *after = end == std::string::npos ? text_.size() : end + 1;
  std::size_t len = (end == std::string::npos ? text_.size() : end) - at;
  return std::string_view(text_).substr(at, std::min(len, kSummaryLineMax));
}

SummaryRead SummaryCursor::next(std::size_t max_records) {
  std::size_t after = 0;
  std::optional<std::string_view> line = line_at(at_, &after);
  if (!line) {
    return SummaryRead{};
  }
  at_ = after;
  ++line_;
  bool out_of_range = false;
  std::optional<SummaryHeader> header = summary_parse_header(*line, &out_of_range);
  if (!header) {
    return SummaryRead{
        out_of_range ? SummaryRead::Status::kOutOfRange : SummaryRead::Status::kNotHeader,
        {},
        line_};
  }
  return read_block(*header, line_, max_records);
}

SummaryRead SummaryCursor::whole_run(std::size_t max_records) {
  std::size_t after = 0;
  while (std::optional<std::string_view> line = line_at(at_, &after)) {
    at_ = after;
    ++line_;
    bool out_of_range = false;
    std::optional<SummaryHeader> header = summary_parse_header(*line, &out_of_range);
    if (out_of_range) {
      return SummaryRead{SummaryRead::Status::kOutOfRange, {}, line_};
    }
    if (header && header->update == 0) {
      return read_block(*header, line_, max_records);
    }
  }
  return SummaryRead{};
}

bool SummaryCursor::has_whole_run() const {
  std::size_t at = at_;
  std::size_t after = 0;
  while (std::optional<std::string_view> line = line_at(at, &after)) {
    at = after;
    std::optional<SummaryHeader> header = summary_parse_header(*line);
    if (header && header->update == 0) {
      return true;
    }
  }
  return false;
}

int SummaryCursor::first_out_of_range_line() const {
  std::size_t at = 0;
  std::size_t after = 0;
  int number = 0;
  while (std::optional<std::string_view> line = line_at(at, &after)) {
    at = after;
    ++number;
    bool out_of_range = false;
    if (summary_is_header(*line)) {
      summary_parse_header(*line, &out_of_range);
    } else {
      summary_parse_record(*line, &out_of_range);
    }
    if (out_of_range) {
      return number;
    }
  }
  return 0;
}

void SummaryCursor::rewind() {
  at_ = 0;
  line_ = 0;
}

SummaryRead SummaryCursor::read_block(const SummaryHeader& header,
                                      int header_line,
                                      std::size_t max_records) {
  SummaryRead read{SummaryRead::Status::kBlock, SummaryBlock{header, {}, header_line}, 0};
  std::size_t after = 0;
  std::optional<std::string_view> line = line_at(at_, &after);
  if (line && line->substr(0, 7) == "classes") {
    at_ = after;  // the column line; a block that lost it has its records at once
    ++line_;
  }
  std::size_t wanted = std::min(static_cast<std::size_t>(std::max(header.num_sp, 0)), max_records);
  std::vector<SummaryRecord>& records = read.block.records;
  while (records.size() < wanted) {
    line = line_at(at_, &after);
    if (!line || summary_is_header(*line)) {
      read.status = SummaryRead::Status::kCutShort;
      read.line = line_ + 1;
      return read;
    }
    at_ = after;
    ++line_;
    bool out_of_range = false;
    if (std::optional<SummaryRecord> record = summary_parse_record(*line, &out_of_range)) {
      records.push_back(std::move(*record));
    } else if (out_of_range) {
      read.status = SummaryRead::Status::kOutOfRange;
      read.line = line_;
      return read;
    }
  }
  read.line = header_line;
  return read;
}

std::optional<std::string> summary_read_file(const std::string& path) {
  std::FILE* f = files::fopen_input(path);
  if (f == nullptr) {
    return std::nullopt;
  }
  std::string text;
  char buf[1 << 16];
  std::size_t n;
  while ((n = std::fread(buf, 1, sizeof buf, f)) > 0) {
    text.append(buf, n);
  }
  bool failed = std::ferror(f) != 0;  // a directory opens, then fails to read
  std::fclose(f);
  if (failed) {
    return std::nullopt;
  }
  return text;
}

}  // namespace rundata
