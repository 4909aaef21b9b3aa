// The diversity data of a run: the series divdat.1, divdat.2, ... in its
// binary or text form, and the range file divrange. The record layout is
// here once, for the reader (DivSeries, which fills a record its caller
// owns) and for the demo run's writer (diversity_writer.h).
// Start at DivSeries::open.
#pragma once

#include <cstdint>
#include <cstdio>
#include <string>

namespace rundata {

inline constexpr const char* kDivDataBase = "divdat";     // base name of the series
inline constexpr const char* kDivDataFirst = "divdat.1";  // its first file
inline constexpr const char* kDivRangeName = "divrange";  // plot bounds per variable

// One record of a series: the population part...
struct siz {
  std::int32_t Time = 0;     // instructions since the previous record
  std::int32_t NumCell = 0;  // number of cells
  std::int32_t NumSize = 0;  // number of sizes
  float SizeDiv = 0;         // size diversity
  std::int32_t AgeSize = 0;  // average age of sizes
};
// ...and the genotype part, present when the series' genotype flag is set.
struct gen {
  std::int32_t NumGeno = 0;  // number of genotypes
  float GenoDiv = 0;         // genotype diversity
  std::int32_t AgeGeno = 0;  // average age of genotypes
};

// The record a series has reached.
struct DivRecord {
  siz si;               // population part
  gen ge;               // genotype part
  double div_time = 0;  // elapsed instructions at this record
};

// The head of a data file with the genotype flag set: binary, the format
// byte 0, the flag 1 and the start time as a little-endian double; text,
// "11 START\n", whose two first characters are the format byte and the flag.
std::string div_encode_head(bool text, double start_time);
// One record with both parts: binary, eight little-endian 32-bit values;
// text, one line with Time and the ages in hexadecimal.
std::string div_encode_record(bool text, const siz& si, const gen& ge);

// Plot bounds from a range file: a line whose first word is x_var sets
// xn/xx, one whose first word is y_var sets yn/yx; the last match wins and
// bounds without a line keep their values. False when the file does not open.
bool divrange_read(const std::string& path,
                   const std::string& x_var,
                   const std::string& y_var,
                   float& xn,
                   float& xx,
                   float& yn,
                   float& yx);

// A diversity series being read, from its first file on, into a record.
class DivSeries {
 public:
  explicit DivSeries(DivRecord& record) : rec_(record) {}
  DivSeries(const DivSeries&) = delete;
  DivSeries& operator=(const DivSeries&) = delete;
  ~DivSeries() { close(); }

  // Opens directory/datafile, reads the format byte, the genotype flag and
  // the start time into the record's div_time. False when the file does not
  // open or cannot be read.
  bool open(const std::string& directory, const std::string& datafile);
  // Reads the next record, stepping to the next file of the series at the
  // end of one, and adds its Time to div_time. A text line that supplies
  // fewer fields leaves the others as they were. False at the end of the
  // data: the next file is missing, or holds no record. An incomplete
  // record at the end of a file (a binary record short of its bytes, a text
  // line without its newline) is dropped, and cut() says so.
  bool next();
  void close();

  bool text() const { return format_ != 0; }
  bool genotypes() const { return genotype_flag_ != 0; }
  // A file of the series ended inside a record or its head: the data read
  // is not the whole series, which the plot must not show as complete.
  bool cut() const { return cut_; }
  // The name of a later file of the series that exists but cannot be read
  // (a directory, no permission); empty when there is none. The data read
  // ends before it, so the plot is not the whole series either.
  const std::string& unreadable() const { return unreadable_; }

 private:
  bool open_next_file();
  void note_read_error();
  bool read_binary_record();
  bool read_text_record();
  bool read_text_start();

  DivRecord& rec_;                  // the record read into
  std::string directory_;           // run directory
  std::string bifile_;              // base name of the series, before the first '.'
  int binum_ = 1;                   // number of the current file
  std::FILE* file_ = nullptr;       // current file, null once the data has ended
  std::uint8_t format_ = 0;         // 0 binary, else text (first file decides)
  std::uint8_t genotype_flag_ = 0;  // records carry a genotype part (first file decides)
  bool cut_ = false;                // a file ended inside a record or its head
  std::string unreadable_;          // a later file that is there but cannot be read
};

}  // namespace rundata
