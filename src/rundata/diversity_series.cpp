// Reading and writing diversity series. Binary values are little-endian and
// assembled from bytes, so neither side depends on the host's byte order; the
// text form is written with the conversions the reader scans.
#include "rundata/diversity_series.h"

#include <bit>
#include <cerrno>
#include <cinttypes>
#include <cstring>

#include "platform/files/input_file.h"
#include "platform/files/paths.h"
#include "rundata/series_output.h"

namespace rundata {

namespace {

// Encodes and decodes diversity records and plays a numbered series of files back as one stream.
// DivSeries::open comes first: it learns from the first two bytes whether the series is text and
// whether records carry genotypes, and later files are read by the same two answers. next() fills
// the caller's record in place, moves to the following file when the current one gives no more,
// and keeps div_time as the file's start time plus the steps read since. The encoders write the
// fields in the order the record readers expect.
std::uint32_t le32(const unsigned char* b) {
  return std::uint32_t{b[0]} | std::uint32_t{b[1]} << 8 | std::uint32_t{b[2]} << 16 |
         std::uint32_t{b[3]} << 24;
}

std::int32_t le_int(const unsigned char* b) {
  return static_cast<std::int32_t>(le32(b));
}
float le_float(const unsigned char* b) {
  return std::bit_cast<float>(le32(b));
}
// The low word comes first: bytes 00 00 00 00 00 00 F0 3F give the words 0 and 0x3FF00000, which
// is 1.0. The high word is widened before its shift, since shifting 32 bits by 32 is undefined.
double le_double(const unsigned char* b) {
  return std::bit_cast<double>(std::uint64_t{le32(b)} | std::uint64_t{le32(b + 4)} << 32);
}

// A text line of at most 80 characters; the rest of a longer line is dropped.
// *cut is set when the file ends before the line's newline.
bool read_text_line(std::FILE* f, char* line, bool* cut = nullptr) {
  // The size given to fgets counts the closing null, so line must have room for 81 bytes.
  if (std::fgets(line, 81, f) == nullptr) {
    return false;
  }
  // Without a newline the line was longer or the file ended; the rest is consumed so that the next
  // call starts at the beginning of a line.
  if (std::strchr(line, '\n') == nullptr) {
    int c;
    while ((c = std::fgetc(f)) != EOF && c != '\n') {
    }
    if (cut != nullptr && c == EOF) {
      *cut = true;
    }
  }
  return true;
}

void put_float(std::string& out, float f) {
  put32(out, std::bit_cast<std::uint32_t>(f));
}

void put_double(std::string& out, double d) {
  auto bits = std::bit_cast<std::uint64_t>(d);
  put32(out, static_cast<std::uint32_t>(bits));
  put32(out, static_cast<std::uint32_t>(bits >> 32));
}

}  // namespace

std::string div_encode_head(bool text, double start_time) {
  // Both leading characters are '1', 49 as a byte, so the reader finds text() and genotypes()
  // true. A start of 1500000 gives "11 1500000.0".
  if (text) {
    char line[64];
    std::snprintf(line, sizeof line, "11 %.1f\n", start_time);
    return line;
  }
  std::string out;
  // The two bytes are appended as characters, because a string literal that begins with a null
  // would add nothing.
  out += '\0';
  out += '\1';
  put_double(out, start_time);
  return out;
}

std::string div_encode_record(bool text, const siz& si, const gen& ge) {
  if (text) {
    // Time and the ages are cast to unsigned for the hexadecimal conversions; a Time of 1000000 is
    // written as f4240.
    char line[128];
    std::snprintf(line, sizeof line,
                  "%" PRIx32 " %" PRId32 " %" PRId32 " %f %" PRIx32 " %" PRId32 " %f %" PRIx32 "\n",
                  static_cast<std::uint32_t>(si.Time), si.NumCell, si.NumSize,
                  static_cast<double>(si.SizeDiv), static_cast<std::uint32_t>(si.AgeSize),
                  ge.NumGeno, static_cast<double>(ge.GenoDiv),
                  static_cast<std::uint32_t>(ge.AgeGeno));
    return line;
  }
  std::string out;
  put32(out, static_cast<std::uint32_t>(si.Time));
  put32(out, static_cast<std::uint32_t>(si.NumCell));
  put32(out, static_cast<std::uint32_t>(si.NumSize));
  put_float(out, si.SizeDiv);
  put32(out, static_cast<std::uint32_t>(si.AgeSize));
  put32(out, static_cast<std::uint32_t>(ge.NumGeno));
  put_float(out, ge.GenoDiv);
  put32(out, static_cast<std::uint32_t>(ge.AgeGeno));
  return out;
}

bool divrange_read(const std::string& path,
                   const std::string& x_var,
                   const std::string& y_var,
                   float& xn,
                   float& xx,
                   float& yn,
                   float& yx) {
  std::FILE* f = files::fopen_input(files::resolve(path));
  if (f == nullptr) {
    return false;
  }
  char line[81];
  while (read_text_line(f, line)) {
    char word[81];
    float lo = 0;
    float hi = 0;
    // A line without both bounds sets nothing rather than a half range.
    if (std::sscanf(line, "%80s", word) != 1 || std::sscanf(line, "%*s%f%f", &lo, &hi) != 2) {
      continue;
    }
    // Two separate tests, so a variable shown on both axes sets both pairs.
    if (x_var == word) {
      xn = lo, xx = hi;
    }
    if (y_var == word) {
      yn = lo, yx = hi;
    }
  }
  std::fclose(f);
  return true;
}

bool DivSeries::open(const std::string& directory, const std::string& datafile) {
  close();
  directory_ = directory;
  // "divdat.3" gives the base "divdat" and the number 3, so the series goes on with number 4; a
  // name without a number after the dot, or without a dot, counts as 1.
  std::size_t dot = datafile.find('.');
  bifile_ = datafile.substr(0, dot);
  binum_ = 1;
  if (dot != std::string::npos) {
    int n = 0;
    if (std::sscanf(datafile.c_str() + dot + 1, "%d", &n) == 1) {
      binum_ = n;
    }
  }
  rec_.div_time = 0;
  cut_ = false;
  unreadable_.clear();
  file_ = files::fopen_input(files::join(directory, datafile));
  if (file_ == nullptr) {
    return false;
  }
  unsigned char head[10] = {};
  std::size_t got = std::fread(head, 1, 2, file_);
  if (std::ferror(file_)) {
    // Opened but unreadable (a directory opens on Linux): not a data file.
    close();
    return false;
  }
  format_ = got > 0 ? head[0] : 0;
  genotype_flag_ = got > 1 ? head[1] : 0;
  if (text()) {
    // The two bytes are also the start of the first text line: read it again as text.
    std::rewind(file_);
    read_text_start();
  } else if (std::fread(head + 2, 1, 8, file_) == 8) {
    rec_.div_time = le_double(head + 2);
  }
  return true;
}

void DivSeries::close() {
  if (file_ != nullptr) {
    std::fclose(file_);
    file_ = nullptr;
  }
}

bool DivSeries::read_text_start() {
  char line[81];
  if (!read_text_line(file_, line)) {
    return false;
  }
  double start = 0;
  // %*d skips the leading "11" and is not counted, so a result of 1 means that a start time was
  // read. Without one div_time stays as it was.
  if (std::sscanf(line, "%*d %lf", &start) == 1) {
    rec_.div_time = start;
  }
  return true;
}

bool DivSeries::read_binary_record() {
  unsigned char b[32];
  std::size_t want = genotypes() ? 32 : 20;
  std::size_t got = std::fread(b, 1, want, file_);
  // No bytes at all is a regular end between records; a count in between, say 12 of 32, is a cut
  // record. Nothing has been stored yet, so the caller's record keeps its last values.
  if (got != want) {
    cut_ = cut_ || got != 0;
    return false;
  }
  siz& si = rec_.si;
  si.Time = le_int(b), si.NumCell = le_int(b + 4), si.NumSize = le_int(b + 8);
  si.SizeDiv = le_float(b + 12), si.AgeSize = le_int(b + 16);
  if (genotypes()) {
    gen& ge = rec_.ge;
    ge.NumGeno = le_int(b + 20), ge.GenoDiv = le_float(b + 24), ge.AgeGeno = le_int(b + 28);
  }
  return true;
}

bool DivSeries::read_text_record() {
  char line[81];
  bool cut = false;
  if (!read_text_line(file_, line, &cut)) {
    return false;
  }
  // The last number of such a line may have lost digits, so the line is dropped even if its fields
  // would scan.
  if (cut) {
    cut_ = true;
    return false;
  }
  siz& si = rec_.si;
  gen& ge = rec_.ge;
  // The locals start from the record's present values, so a field that sscanf does not reach is
  // written back unchanged. Their long types are what %lx and %ld require.
  unsigned long time = static_cast<std::uint32_t>(si.Time);
  long cells = si.NumCell;
  long sizes = si.NumSize;
  float size_div = si.SizeDiv;
  unsigned long age_size = static_cast<std::uint32_t>(si.AgeSize);
  long genos = ge.NumGeno;
  float geno_div = ge.GenoDiv;
  unsigned long age_geno = static_cast<std::uint32_t>(ge.AgeGeno);
  if (genotypes()) {
    std::sscanf(line, "%lx%ld%ld%f%lx%ld%f%lx", &time, &cells, &sizes, &size_div, &age_size, &genos,
                &geno_div, &age_geno);
    ge.NumGeno = static_cast<std::int32_t>(genos);
    ge.GenoDiv = geno_div;
    ge.AgeGeno = static_cast<std::int32_t>(age_geno);
  } else {
    std::sscanf(line, "%lx%ld%ld%f%lx", &time, &cells, &sizes, &size_div, &age_size);
  }
  si.Time = static_cast<std::int32_t>(time);
  si.NumCell = static_cast<std::int32_t>(cells);
  si.NumSize = static_cast<std::int32_t>(sizes);
  si.SizeDiv = size_div;
  si.AgeSize = static_cast<std::int32_t>(age_size);
  return true;
}

bool DivSeries::open_next_file() {
  close();
  ++binum_;
  const std::string path = files::series_file(directory_, bifile_, binum_);
  file_ = files::fopen_input(path);
  if (file_ == nullptr) {
    // A missing file ends the series; one that is there but will not open
    // is data the plot cannot show.
    if (errno != ENOENT) {
      unreadable_ = bifile_ + "." + std::to_string(binum_);
    }
    return false;
  }
  if (text()) {
    if (!read_text_start()) {
      note_read_error();
      return false;
    }
    return true;
  }
  unsigned char head[10];
  // The head is two flag bytes and eight bytes of start time. The flags are read over, not used:
  // format_ and genotype_flag_ stand from the first file.
  std::size_t got = std::fread(head, 1, 10, file_);
  if (got != 10) {
    cut_ = cut_ || got != 0;
    note_read_error();
    return false;
  }
  rec_.div_time = le_double(head + 2);
  return true;
}

// A short read looks the same at the end of a file and after an error; ferror tells them apart. It
// needs the stream still open, so this runs before next() closes it.
void DivSeries::note_read_error() {
  if (file_ != nullptr && std::ferror(file_)) {
    unreadable_ = bifile_ + "." + std::to_string(binum_);
  }
}

bool DivSeries::next() {
  if (file_ == nullptr) {
    return false;
  }
  bool got = text() ? read_text_record() : read_binary_record();
  // One following file is tried per call, and if it yields no whole record the series ends there.
  if (!got) {
    if (!open_next_file()) {
      close();
      return false;
    }
    got = text() ? read_text_record() : read_binary_record();
    if (!got) {
      close();
      return false;
    }
  }
  // Added after a change of file has put the new start time in div_time. Steps of 1000 and 500
  // from 0 reach 1500; a next file that starts at 1500 with a step of 250 gives 1750.
  rec_.div_time += rec_.si.Time;
  return true;
}

}  // namespace rundata
