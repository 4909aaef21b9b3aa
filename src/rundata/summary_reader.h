// Reading the run summary files back: blocks of a header line, an optional
// column line and records. A pure cursor over the text, so the displays,
// the tables and the fuzzers read blocks the same way and get values, not
// a stream position; summary_read_file is the small file reader beside it.
// Start at SummaryCursor::next.
#pragma once

#include <cstddef>
#include <cstdint>
#include <limits>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace rundata {

// "num_sp = 3  sctime = 0  stime = 0  update = 0"
struct SummaryHeader {
  int num_sp = 0;            // records the block announces
  std::uint32_t sctime = 0;  // start of the block's window, millions of instructions
  std::uint32_t stime = 0;   // and instructions within the million
  int update = 0;            // window length in millions; 0 marks the whole-run block
};

// "0080aaa\t0\t12\t7\t3": size and label, then min, max, end and beg.
struct SummaryRecord {
  int size = 0;
  std::string label;  // as written: "---" for a whole size class
  int min = 0;
  int max = 0;
  int end = 0;
  int beg = 0;
};

struct SummaryBlock {
  SummaryHeader header;
  std::vector<SummaryRecord> records;  // in file order; malformed record lines are skipped
  int line = 0;                        // line number of the header, from 1
};

struct SummaryRead {
  enum class Status {
    kBlock,       // block holds as many records as were asked for
    kCutShort,    // block holds fewer records than its header says; line is where it ended
    kNotHeader,   // the line at the cursor is not a block header; line is that line
    kOutOfRange,  // a header or record holds a number its field cannot; line is that line
    kEnd,         // no further block (the end of the text, or no whole-run block)
  };
  Status status = Status::kEnd;
  SummaryBlock block;  // kBlock and kCutShort
  int line = 0;
};

// A line is read to its first 99 characters, as the readers always have.
inline constexpr std::size_t kSummaryLineMax = 99;

// The header a line holds, or nothing when it holds none. A header whose
// count or update is outside int, or whose times are outside 32 unsigned
// bits, is none either, and sets *out_of_range when it is given.
std::optional<SummaryHeader> summary_parse_header(std::string_view line,
                                                  bool* out_of_range = nullptr);
// Whether the first word of line is "num_sp", as every header's is.
bool summary_is_header(std::string_view line);
// The record a line holds, or nothing when it is malformed; a number
// outside int makes it none too, and sets *out_of_range when it is given.
std::optional<SummaryRecord> summary_parse_record(std::string_view line,
                                                  bool* out_of_range = nullptr);

class SummaryCursor {
 public:
  explicit SummaryCursor(std::string text = {});

  // The block whose header is the line at the cursor, with at most
  // max_records of its records. Stops before the next header, so a short
  // block leaves that header for the next call.
  SummaryRead next(std::size_t max_records = std::numeric_limits<std::size_t>::max());
  // Skips to the whole-run block (update 0) and reads it as next does.
  SummaryRead whole_run(std::size_t max_records = std::numeric_limits<std::size_t>::max());
  // Whether a whole-run block follows anywhere; the cursor does not move.
  bool has_whole_run() const;
  // The number of the first line, from the start of the text, whose header
  // or record holds a number out of its field's range; 0 when none does.
  int first_out_of_range_line() const;
  void rewind();

 private:
  std::optional<std::string_view> line_at(std::size_t at, std::size_t* after) const;
  SummaryRead read_block(const SummaryHeader& header, int header_line, std::size_t max_records);

  std::string text_;
  std::size_t at_ = 0;  // offset of the next line
  int line_ = 0;        // lines before at_
};

// The whole text of a summary file; nothing when it cannot be read.
std::optional<std::string> summary_read_file(const std::string& path);

}  // namespace rundata
