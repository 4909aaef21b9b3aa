// The run summary block reader. Lines are scanned with the same conversions
// the summary has always been read with, so a header or record is taken or
// refused exactly as before; what changed is that a block comes back as a
// value and the cursor, not a FILE*, remembers where the next block starts.
#include "rundata/summary_reader.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "platform/files/input_file.h"

namespace rundata {

namespace {

// A NUL ends the text a conversion sees, as it did in the line buffer.
std::string scan_text(std::string_view line) {
  return std::string(line.substr(0, line.find('\0')));
}

}  // namespace

bool summary_is_header(std::string_view line) {
  std::string text = scan_text(line);
  char word[kSummaryLineMax + 1];
  return std::sscanf(text.c_str(), "%99s", word) == 1 && std::strcmp(word, "num_sp") == 0;
}

std::optional<SummaryHeader> summary_parse_header(std::string_view line) {
  if (!summary_is_header(line)) {
    return std::nullopt;
  }
  std::string text = scan_text(line);
  int count = 0;
  unsigned long sctime = 0;
  unsigned long stime = 0;
  int update = 0;
  if (std::sscanf(text.c_str(), "%*s%*s%d%*s%*s%lu%*s%*s%lu%*s%*s%d", &count, &sctime, &stime,
                  &update) != 4) {
    return std::nullopt;
  }
  return SummaryHeader{count, static_cast<std::uint32_t>(sctime), static_cast<std::uint32_t>(stime),
                       update};
}

std::optional<SummaryRecord> summary_parse_record(std::string_view line) {
  std::string text = scan_text(line);
  SummaryRecord r;
  char label[kSummaryLineMax + 1] = "";
  if (std::sscanf(text.c_str(), "%d%99s%d%d%d%d", &r.size, label, &r.min, &r.max, &r.end, &r.beg) !=
      6) {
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
  std::optional<SummaryHeader> header = summary_parse_header(*line);
  if (!header) {
    return SummaryRead{SummaryRead::Status::kNotHeader, {}, line_};
  }
  return read_block(*header, line_, max_records);
}

SummaryRead SummaryCursor::whole_run(std::size_t max_records) {
  std::size_t after = 0;
  while (std::optional<std::string_view> line = line_at(at_, &after)) {
    at_ = after;
    ++line_;
    std::optional<SummaryHeader> header = summary_parse_header(*line);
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
    if (std::optional<SummaryRecord> record = summary_parse_record(*line)) {
      records.push_back(std::move(*record));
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
