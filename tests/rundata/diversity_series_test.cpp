// Diversity series in both forms, stepping through files, cut records, the
// writer's records read back, and the range file.
#include "rundata/diversity_series.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>

#include "support/scratch_dir.h"

namespace rundata {
namespace {

using testing_support::ScratchDir;

// Appends v low byte first whatever the host's byte order, since the shift picks the byte by
// value: 0x10000 becomes the bytes 0, 0, 1, 0.
void put32(std::string& out, std::uint32_t v) {
  for (int i = 0; i < 4; ++i) {
    out += static_cast<char>(v >> (8 * i) & 0xff);
  }
}
// Copies the float's bits rather than converting its value, so 0.5f goes out as 0x3f000000; a cast
// to an integer would write 0.
void putf(std::string& out, float f) {
  std::uint32_t v;
  std::memcpy(&v, &f, 4);
  put32(out, v);
}
std::string binary_head(bool genotypes, double start) {
  // The braces build the string from two characters; a literal starting with a zero byte would
  // give an empty string.
  std::string out{'\0', genotypes ? '\1' : '\0'};
  std::uint64_t v;
  std::memcpy(&v, &start, 8);
  // The double's bits go out low half first, which makes the head 10 bytes: two flag bytes and
  // eight of start time.
  put32(out, static_cast<std::uint32_t>(v));
  put32(out, static_cast<std::uint32_t>(v >> 32));
  return out;
}
// Builds a record of 20 bytes, or 32 when genos is zero or more; the negative default leaves the
// three genotype fields out. Sizes and ages are fixed at 7, 9 and 11, so that a field read from
// the wrong place shows up.
std::string binary_record(std::int32_t time,
                          std::int32_t cells,
                          float size_div,
                          std::int32_t genos = -1,
                          float geno_div = 0) {
  std::string out;
  put32(out, static_cast<std::uint32_t>(time));
  put32(out, static_cast<std::uint32_t>(cells));
  put32(out, 7);
  putf(out, size_div);
  put32(out, 9);
  if (genos >= 0) {
    put32(out, static_cast<std::uint32_t>(genos));
    putf(out, geno_div);
    put32(out, 11);
  }
  return out;
}

// The series gets diversity when it is constructed and puts each record there, so tests call
// next() and then look at diversity. Members are built in declaration order, hence diversity
// stands before series.
class DivData : public ::testing::Test {
 protected:
  ScratchDir dir;
  DivRecord diversity;
  DivSeries series{diversity};
};

TEST_F(DivData, BinarySeriesWithGenotypesAcrossFiles) {
  dir.write("divdat.1", binary_head(true, 5e8) + binary_record(100, 10, 0.5f, 3, 0.25f) +
                            binary_record(-40, 12, 0.75f, 4, 0.5f));
  // The next file's start time replaces the elapsed time; its cut record is dropped.
  dir.write("divdat.2", binary_head(true, 1e9) + binary_record(5, 20, 1.0f, 6, 1.0f) + "xyz");
  ASSERT_TRUE(series.open(dir.path(), "divdat.1"));
  EXPECT_TRUE(series.genotypes());
  EXPECT_FALSE(series.text());
  // Opening already sets the time from the head, before any record is read.
  EXPECT_EQ(diversity.div_time, 5e8);
  ASSERT_TRUE(series.next());
  // Needs double precision: floats near 5e8 lie 32 apart and could not hold 500000100.
  EXPECT_EQ(diversity.div_time, 5e8 + 100);
  EXPECT_EQ(diversity.si.NumCell, 10);
  EXPECT_EQ(diversity.si.NumSize, 7);
  EXPECT_EQ(diversity.ge.NumGeno, 3);
  EXPECT_EQ(diversity.ge.GenoDiv, 0.25f);
  EXPECT_EQ(diversity.si.AgeSize, 9);
  ASSERT_TRUE(series.next());
  // Steps add up within a file: 5e8 + 100 - 40.
  EXPECT_EQ(diversity.div_time, 5e8 + 60);  // Time is signed
  ASSERT_TRUE(series.next());
  EXPECT_EQ(diversity.div_time, 1e9 + 5);
  EXPECT_EQ(diversity.si.NumCell, 20);
  EXPECT_FALSE(series.next());
  EXPECT_FALSE(series.next());  // stays ended
}

TEST_F(DivData, BinaryWithoutGenotypesReads20BytesARecord) {
  dir.write("divdat",
            binary_head(false, 0) + binary_record(1, 2, 0.5f) + binary_record(1, 3, 0.5f));
  dir.write("divdat.2", binary_head(false, 0));    // no record: the data ends
  ASSERT_TRUE(series.open(dir.path(), "divdat"));  // no number: the next is divdat.2
  EXPECT_FALSE(series.genotypes());
  ASSERT_TRUE(series.next());
  ASSERT_TRUE(series.next());
  EXPECT_EQ(diversity.si.NumCell, 3);
  EXPECT_EQ(diversity.ge.NumGeno, 0);
  EXPECT_FALSE(series.next());
}

TEST_F(DivData, TextSeriesKeepsFieldsAShortLineLeavesOut) {
  // Times and ages are hexadecimal, counts decimal: 64 adds 100 to the time and a is 10, while the
  // 11 on the second line is read as eleven cells.
  dir.write("divdat.3", "11 5e8\n64 10 3 0.5 a 4 0.25 b\n10 11\n");
  dir.write("divdat.4", "11 2e9\n");  // a first line but no record: the data ends
  ASSERT_TRUE(series.open(dir.path(), "divdat.3"));
  EXPECT_TRUE(series.text());
  EXPECT_TRUE(series.genotypes());
  EXPECT_EQ(diversity.div_time, 5e8);
  ASSERT_TRUE(series.next());
  EXPECT_EQ(diversity.div_time, 5e8 + 100);
  EXPECT_EQ(diversity.si.AgeSize, 10);
  EXPECT_EQ(diversity.ge.AgeGeno, 11);
  EXPECT_FLOAT_EQ(diversity.ge.GenoDiv, 0.25f);
  ASSERT_TRUE(series.next());
  EXPECT_EQ(diversity.si.NumCell, 11);
  EXPECT_EQ(diversity.si.NumSize, 3);  // not on the line: kept
  EXPECT_FALSE(series.next());
}

// Series of arbitrary bytes and lengths, in both forms, read to their end.
TEST_F(DivData, ArbitraryBytesReadToAnEnd) {
  std::uint32_t seed = 99;
  // A small generator with a fixed seed, so every run tests the same bytes. It returns 0 to n - 1,
  // and n must not be zero.
  auto next = [&seed](std::uint32_t n) {
    seed = seed * 1664525u + 1013904223u;
    return (seed >> 8) % n;
  };
  for (int round = 0; round < 100; ++round) {
    for (int file = 1; file <= 2; ++file) {
      std::string bytes(next(200), '\0');
      for (char& c : bytes) {
        // About a quarter of the bytes are newlines, so that data taken as text breaks into many
        // short lines.
        c = static_cast<char>(next(4) == 0 ? '\n' : next(256));
      }
      dir.write("divdat." + std::to_string(file), bytes);
    }
    diversity = DivRecord{};
    // Opening must succeed even for an empty file or one without a whole head.
    ASSERT_TRUE(series.open(dir.path(), "divdat.1"));
    int records = 0;
    while (series.next()) {
      // The bound turns a reader that never ends into a failure instead of a hang.
      ASSERT_LT(++records, 200);
    }
  }
}

TEST_F(DivData, ACutFileEndsTheDataAndSaysSo) {
  const std::string rec = binary_record(1, 2, 0.5f, 3, 0.25f);
  struct Case {
    const char* what;
    std::string first;
    std::string second;  // divdat.2; empty: none
    int records;         // read before the data ends
    bool cut;
  };
  // The cut binary record keeps 20 of its 32 bytes, as many as a whole record without genotypes,
  // so the head's flag has to decide the length. A short text line is legal, so the cut one is
  // told by its missing newline.
  const Case cases[] = {
      {"whole binary series", binary_head(true, 0) + rec, binary_head(true, 0) + rec, 2, false},
      {"binary cut inside a record", binary_head(true, 0) + rec + rec.substr(0, 20), "", 1, true},
      {"binary cut in a later head", binary_head(true, 0) + rec, binary_head(true, 0).substr(0, 6),
       1, true},
      {"text cut inside a record", "11 0\n1 2 3 0.5 4 5 0.5 6\n1 2 3 0.", "", 1, true},
      {"text ending in a newline", "11 0\n1 2 3 0.5 4 5 0.5 6\n", "11 0\n1 2 3 0.5 4 5 0.5 6\n", 2,
       false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    dir.write("divdat.1", c.first);
    // The directory is shared by all cases, so the second file of the case before must go; the
    // result is ignored because there may be none.
    std::remove((dir.path() + "/divdat.2").c_str());
    if (!c.second.empty()) {
      dir.write("divdat.2", c.second);
    }
    // The same series is opened again for each case, so open() must clear the cut state: the last
    // case expects false right after one that expects true.
    ASSERT_TRUE(series.open(dir.path(), "divdat.1"));
    int records = 0;
    while (series.next()) {
      ++records;
    }
    EXPECT_EQ(records, c.records);
    EXPECT_EQ(series.cut(), c.cut);
  }
}

// A later file that is there but cannot be read (a directory stands in,
// since the tests may run as root) ends the data and is named; a missing one
// simply ends the series.
TEST_F(DivData, AnUnreadableLaterFileEndsTheDataAndIsNamed) {
  const std::string binary = binary_head(true, 0) + binary_record(1, 2, 0.5f, 3, 0.25f);
  for (const std::string& first : {binary, std::string("11 0\n1 2 3 0.5 4 5 0.5 6\n")}) {
    dir.write("divdat.1", first);
    std::filesystem::create_directory(dir.path() + "/divdat.2");
    ASSERT_TRUE(series.open(dir.path(), "divdat.1"));
    int records = 0;
    while (series.next()) {
      ++records;
    }
    EXPECT_EQ(records, 1);
    EXPECT_EQ(series.unreadable(), "divdat.2");
    EXPECT_FALSE(series.cut());
    // With the directory gone the same data ends normally, and reopening must forget the name
    // reported before.
    std::filesystem::remove(dir.path() + "/divdat.2");
    ASSERT_TRUE(series.open(dir.path(), "divdat.1"));
    // Read to the end, because the later file is only tried once the first has run out.
    while (series.next()) {
    }
    EXPECT_EQ(series.unreadable(), "");
  }
}

// What the writer encodes, the reader reads back, in both forms.
TEST_F(DivData, TheWritersRecordsReadBack) {
  // The time step needs more than 16 bits and the age more than 8, so a field written too narrow
  // would not read back.
  const siz si{0x10000, 12, 5, 1.5f, 300};
  const gen ge{40, 2.25f, 77};
  for (bool text : {false, true}) {
    SCOPED_TRACE(text ? "text" : "binary");
    dir.write("divdat.1", div_encode_head(text, 2.5e8) + div_encode_record(text, si, ge));
    // Clears the values of the binary pass, which could otherwise hide a field that the text pass
    // fails to read.
    diversity = DivRecord{};
    ASSERT_TRUE(series.open(dir.path(), "divdat.1"));
    EXPECT_EQ(series.text(), text);
    EXPECT_TRUE(series.genotypes());
    ASSERT_TRUE(series.next());
    EXPECT_EQ(diversity.div_time, 2.5e8 + 0x10000);
    EXPECT_EQ(diversity.si.NumCell, 12);
    EXPECT_EQ(diversity.si.NumSize, 5);
    EXPECT_FLOAT_EQ(diversity.si.SizeDiv, 1.5f);
    EXPECT_EQ(diversity.si.AgeSize, 300);
    EXPECT_EQ(diversity.ge.NumGeno, 40);
    EXPECT_FLOAT_EQ(diversity.ge.GenoDiv, 2.25f);
    EXPECT_EQ(diversity.ge.AgeGeno, 77);
    EXPECT_FALSE(series.next());
    EXPECT_FALSE(series.cut());
  }
}

TEST_F(DivData, MissingFileDoesNotOpen) {
  EXPECT_FALSE(series.open(dir.path(), "divdat.1"));
  // A failed open leaves a series on which next() may still be called and reports the end.
  EXPECT_FALSE(series.next());
}

TEST(DivRange, LastLineWinsAndMissingKeeps) {
  ScratchDir dir;
  // The line without numbers is skipped and reading goes on, or the second Time line would not be
  // found.
  dir.write("divrange", "Time 0 1e9\nGenoDiv 0 1\nbroken\nTime 0 2e9\nNumCell 5\n");
  // Starting values that the file does not contain, so a range left alone can be told from one
  // that was read.
  float xn = -1, xx = -1, yn = -7, yx = -7;
  ASSERT_TRUE(divrange_read(dir.path() + "/divrange", "Time", "NumSize", xn, xx, yn, yx));
  EXPECT_EQ(xn, 0);
  EXPECT_EQ(xx, 2e9f);
  EXPECT_EQ(yn, -7);  // no line for NumSize
  EXPECT_EQ(yx, -7);
  // One name may serve both axes; its single line then fills both ranges.
  ASSERT_TRUE(divrange_read(dir.path() + "/divrange", "GenoDiv", "GenoDiv", xn, xx, yn, yx));
  EXPECT_EQ(xx, 1);
  EXPECT_EQ(yx, 1);
  // Only the missing file gives false here; the missing name above still returned true.
  EXPECT_FALSE(divrange_read(dir.path() + "/nothere", "Time", "Time", xn, xx, yn, yx));
}

}  // namespace
}  // namespace rundata
