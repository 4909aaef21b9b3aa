// The diversity data series (divdat.1, divdat.2, ...) in its binary and text
// forms, the range file, and the eight variables a plot can use. DivSeries
// reads one record at a time into diversity.si / diversity.ge and keeps
// diversity.div_time; start at DivSeries::open.
#pragma once

#include <cstdint>
#include <cstdio>
#include <string>

namespace displays {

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

// The current record of the series being read.
struct DiversityState {
  siz si;               // current record, population part
  gen ge;               // current record, genotype part
  double div_time = 0;  // elapsed instructions at the current record
};
extern DiversityState diversity;
void diversity_reset();

// Number of the variable named s (1 "Time" ... 8 "AgeGeno"), 0 for any other.
int setxy(const char* s);
// Current value of variable number s; 0.0 for any other number.
double putout(int s);
// Name, menu description and selection letter of variable n (1 to 8).
struct DivVariable {
  const char* name;
  const char* description;
  const char* letter;
};
const DivVariable& div_variable(int n);
inline constexpr int kDivVariables = 8;
inline constexpr int kFirstGenotypeVariable = 6;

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

// A diversity series being read, from its first file on.
class DivSeries {
 public:
  DivSeries() = default;
  DivSeries(const DivSeries&) = delete;
  DivSeries& operator=(const DivSeries&) = delete;
  ~DivSeries() { close(); }

  // Opens directory/datafile, reads the format byte, the genotype flag and
  // the start time into div_time. False when the file does not open or
  // cannot be read.
  bool open(const std::string& directory, const std::string& datafile);
  // Reads the next record into si (and ge), stepping to the next file of
  // the series at the end of one, and adds its Time to div_time. False at
  // the end of the data: the next file is missing, or holds no record. An
  // incomplete record at the end of a file (a binary record short of its
  // bytes, a text line without its newline) is dropped, and cut() says so.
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

  std::string directory_;           // run directory
  std::string bifile_;              // base name of the series, before the first '.'
  int binum_ = 1;                   // number of the current file
  std::FILE* file_ = nullptr;       // current file, null once the data has ended
  std::uint8_t format_ = 0;         // 0 binary, else text (first file decides)
  std::uint8_t genotype_flag_ = 0;  // records carry a genotype part (first file decides)
  bool cut_ = false;                // a file ended inside a record or its head
  std::string unreadable_;          // a later file that is there but cannot be read
};

}  // namespace displays
