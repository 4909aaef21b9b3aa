// Stepping through a break-file series: "break.1" (or whatever first file
// the form names), then the same base name numbered 2, 3, ... until a number
// is missing or empty; each may be stored compressed (series_file.h). Series hands out lines read
// in large blocks; Replay adds the event record and the two flags that every replay keeps, and
// hands fragment headers to its caller. Given a Follow (follow.h), a series waits for the run to
// grow instead of ending. Start at class Replay.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "rundata/break_reader.h"
#include "rundata/event_replay.h"
#include "rundata/follow.h"
#include "rundata/series_file.h"

namespace rundata {

// The part of a file name before its first '.', at most 12 characters: the
// base of the numbered files that follow the first.
std::string series_base_name(std::string_view first_name);

class Series {
 public:
  Series() = default;
  Series(const Series&) = delete;
  Series& operator=(const Series&) = delete;
  ~Series();

  // Opens the first file, directory and name joined and resolved. False when
  // it cannot be opened: the caller reports it in its own words.
  bool open(std::string_view directory, std::string_view first_name);
  // Opens one file of a series by its name, to be read alone: next_line
  // ends with it.
  bool open_one(std::string_view directory, std::string_view name);
  // Follows the series as it is written, from the next open on; null reads
  // only what is there. The Follow outlives the series' use of it.
  void follow(Follow* f) { follow_ = f; }
  // The bytes written to the series that it has not handed out yet.
  std::uint64_t bytes_behind();
  // The lines and their bytes handed out since open.
  std::uint64_t lines_handed() const { return lines_out_; }
  std::uint64_t bytes_handed() const { return bytes_out_; }

  // The next line of the series, newline included when the file has one,
  // valid until the next call. False when the series has ended or a read
  // failed (failed() tells which).
  bool next_line(std::string_view& line);
  // The next line of the current file only: fragment headers never span files.
  bool next_line_in_file(std::string_view& line);
  // Passes over the next `bytes` bytes of the current file, which end at a
  // line's end, counting their lines as handed out: a replay that takes a
  // file over part way through names its lines as one from its start would.
  // False when the file ends or fails first.
  bool skip(std::uint64_t bytes);

  // Where the last line came from, for messages.
  const std::string& file_name() const { return name_; }
  std::uint64_t line_number() const { return line_number_; }
  // A read error, or a numbered file that exists but cannot be read.
  bool failed() const { return failed_; }
  // Why the read failed, where the file says more than that it is
  // damaged (SeriesFile::failure); null otherwise.
  const char* failure() const { return failure_; }

  void close();

 private:
  bool fill();
  bool open_numbered();
  bool open_first(const std::string& path);
  enum class Grow { kMore, kDone, kStop };
  Grow await_more();
  std::string followed_trouble() const;
  void name_file(std::string name);

  std::string directory_;          // the run directory as given
  std::string first_name_;         // the first file as given
  std::string base_;               // base name of the numbered files
  std::string name_;               // name of the current file, as shown in messages
  int number_ = 1;                 // number of the current file; the first counts as 1
  bool single_ = false;            // open_one: the series is this file alone
  SeriesFile file_;                // the current file, plain or compressed
  bool eof_ = false;               // the current file has been read to its end
  bool failed_ = false;            // a read failed; the series ends early
  const char* failure_ = nullptr;  // why, when the file said
  std::uint64_t line_number_ = 0;  // lines handed out from the current file
  std::vector<char> buf_;          // one block of the current file
  std::size_t pos_ = 0;            // start of the unread part of buf_
  std::size_t end_ = 0;            // end of the data in buf_
  Follow* follow_ = nullptr;       // set while the series is followed as it grows
  std::uint64_t stored_read_ = 0;  // bytes read from the current file as stored
  std::uint64_t lines_out_ = 0;    // see lines_handed()
  std::uint64_t bytes_out_ = 0;    // see bytes_handed()
};

// The reading loop every replay shares: the plain replay, one event a step.
struct Replay final : EventReplay {
  last_out lo;        // the running event record
  int first = 1;      // 1 until the first event line has been decoded
  int genotypes = 0;  // 1 when the run's events carry labels

  bool open(std::string_view directory, std::string_view first_name) override;
  // Goes on with one more file read alone, keeping the record and the flags.
  bool open_file(std::string_view directory, std::string_view name);
  // Reads up to the next event or fragment header; blank lines are skipped.
  Step next() override;
  std::span<const last_out> events() const override { return {&lo, 1}; }
  last_out& record() override { return lo; }
  int& labels() override { return genotypes; }
  bool population(PopulationLine& p) override;
  void refuse_population() override;

  std::string_view line() const { return line_; }  // the line of the last step
  const FragmentHeader& header() const override { return header_; }
  const std::string& error() const override { return error_; }
  // A file of the series that cannot be read, or the caller's fail.
  bool failed() const override { return failed_; }
  // Ends a replay with a message of the caller's: kBad.
  Step fail(std::string message);

  Series series;

 private:
  Step bad_line(std::uint64_t number);
  Step read_failed();

  std::string_view line_;  // the last line read
  FragmentHeader header_;  // the last header met
  std::string error_;      // why the last step was kBad
  bool failed_ = false;    // ended at a failure; later steps are kEnd
};

}  // namespace rundata
