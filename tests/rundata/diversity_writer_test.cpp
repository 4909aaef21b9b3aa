// The diversity writer on tiny inputs, checked byte by byte against the
// file layout, and the range file's bounds.
#include "rundata/diversity_writer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>

#include "support/test_support.h"

namespace rundata {
namespace {

using testing_support::le32;

// Checks the encoders for diversity samples and the tracker of their ranges. Two tests pass a
// filled sample through diversity_record and a start time through div_encode_head, once as raw
// bytes and once as text read back with sscanf. The third feeds two samples to one DiversityRanges
// and parses the bounds out of its text.
TEST(DiversityRecord, BinaryIsLittleEndianWithGenotypePart) {
  DiversitySample s;
  s.num_cell = 0x01020304;
  s.num_size = 7;
  s.size_div = 1.5f;
  s.age_size = 300;
  s.num_geno = 40;
  s.geno_div = 2.25f;
  s.age_geno = -1;
  std::string rec = diversity_record(false, 1000000, s);
  ASSERT_EQ(rec.size(), 32u);
  EXPECT_EQ(le32(rec, 0), 1000000);
  // Four different byte values show the order directly: 0x01020304 must be stored lowest byte
  // first.
  EXPECT_EQ(rec.substr(4, 4), std::string("\x04\x03\x02\x01", 4));
  EXPECT_EQ(le32(rec, 8), 7);
  EXPECT_EQ(le32(rec, 12), 0x3fc00000);  // 1.5f
  EXPECT_EQ(le32(rec, 16), 300);
  EXPECT_EQ(le32(rec, 20), 40);
  EXPECT_EQ(le32(rec, 24), 0x40100000);  // 2.25f
  EXPECT_EQ(le32(rec, 28), -1);

  std::string head = div_encode_head(false, 2.5e8);
  ASSERT_EQ(head.size(), 10u);
  EXPECT_EQ(head[0], '\0');
  EXPECT_EQ(head[1], '\1');
  double start;
  std::memcpy(&start, head.data() + 2, 8);  // the test machine is little-endian too
  EXPECT_EQ(start, 2.5e8);
}

TEST(DiversityRecord, TextReadsBackWithTheReadersConversions) {
  DiversitySample s;
  s.num_cell = 612;
  s.num_size = 9;
  s.size_div = 1.25f;
  s.age_size = 0x1234;
  s.num_geno = 77;
  s.geno_div = 3.5f;
  s.age_geno = 0xabc;
  std::string head = div_encode_head(true, 123456789.0);
  // The binary head opens with a zero byte, so a text head must not.
  ASSERT_NE(head[0], '\0');
  ASSERT_NE(head[1], '\0');
  double start = 0;
  ASSERT_EQ(std::sscanf(head.c_str(), "%*d %lf", &start), 1);
  EXPECT_EQ(start, 123456789.0);

  std::string line = diversity_record(true, 0x10000, s);
  ASSERT_LE(line.size(), 80u);
  unsigned long time, age_size, age_geno;
  long cells, sizes, genos;
  float size_div, geno_div;
  // Time and both ages are read as hexadecimal, the counts as decimal: a time written in decimal
  // as 65536 would read back as 0x65536 and fail.
  ASSERT_EQ(std::sscanf(line.c_str(), "%lx%ld%ld%f%lx%ld%f%lx", &time, &cells, &sizes, &size_div,
                        &age_size, &genos, &geno_div, &age_geno),
            8);
  EXPECT_EQ(time, 0x10000u);
  EXPECT_EQ(cells, 612);
  EXPECT_EQ(sizes, 9);
  EXPECT_EQ(size_div, 1.25f);
  EXPECT_EQ(age_size, 0x1234u);
  EXPECT_EQ(genos, 77);
  EXPECT_EQ(geno_div, 3.5f);
  EXPECT_EQ(age_geno, 0xabcu);
}

TEST(DiversityRanges, BoundsCoverTheLargestValues) {
  DiversityRanges r;
  DiversitySample s;
  s.time = 412000000;
  s.num_cell = 640;
  s.size_div = 0.9f;
  r.add(s);
  // The second sample is earlier but has more cells, so the largest Time must come from the first
  // and the largest NumCell from the second.
  s.time = 1000;
  s.num_cell = 700;
  r.add(s);
  std::string text = r.text();
  const struct {
    const char* name;
    double max;
  } want[] = {{"Time", 412000000}, {"NumCell", 700}, {"SizeDiv", 0.9f}, {"NumGeno", 0}};
  for (const auto& w : want) {
    std::size_t at = text.find(std::string(w.name) + " ");
    ASSERT_NE(at, std::string::npos) << w.name;
    float lo = -1, hi = -1;
    ASSERT_EQ(std::sscanf(text.c_str() + at, "%*s%f%f", &lo, &hi), 2) << w.name;
    EXPECT_EQ(lo, 0) << w.name;
    EXPECT_GE(hi, w.max) << w.name;
    // For NumCell the upper bound must lie between 700 and 841; the added 1 leaves room above a
    // maximum of 0.
    EXPECT_LE(hi, w.max * 1.2 + 1) << w.name;
  }
  EXPECT_EQ(std::count(text.begin(), text.end(), '\n'), 8);
}

}  // namespace
}  // namespace rundata
