// Decoding of single break-file lines: the table of omitted fields with and
// without labels, the time carry, fragment headers and lines outside the
// format, each worked out by hand.
#include "rundata/break_reader.h"

#include <gtest/gtest.h>

#include <random>
#include <string>

#include "random_lines.h"

namespace rundata {
namespace {

struct Decoded {
  std::uint32_t ctime, time;
  char bd;
  std::uint16_t size;
  std::string label;
};

// Decodes first, then line, and returns the record after line.
last_out after(const char* first_line, const char* line, int& genotypes) {
  last_out lo;
  int first = 1;
  EXPECT_EQ(t_read(first_line, lo, first, genotypes), kEventLine) << first_line;
  EXPECT_EQ(first, 0);
  EXPECT_EQ(t_read(line, lo, first, genotypes), kEventLine) << line;
  return lo;
}

void expect_record(const last_out& lo, const Decoded& want, const std::string& context) {
  EXPECT_EQ(lo.ctime, want.ctime) << context;
  EXPECT_EQ(lo.time, want.time) << context;
  EXPECT_EQ(lo.bd, want.bd) << context;
  EXPECT_EQ(lo.size, want.size) << context;
  EXPECT_EQ(std::string(lo.label), want.label) << context;
}

TEST(TRead, FirstLineSetsEveryFieldAndTheLabelFlag) {
  last_out lo;
  int first = 1, genotypes = 0;
  ASSERT_EQ(t_read("0 b 80 aaa\n", lo, first, genotypes), kEventLine);
  EXPECT_EQ(genotypes, 1);
  expect_record(lo, {0, 0, 'b', 80, "aaa"}, "labels");

  last_out plain;
  first = 1;
  genotypes = 1;
  ASSERT_EQ(t_read("0 b 80\n", plain, first, genotypes), kEventLine);
  EXPECT_EQ(genotypes, 0);
  EXPECT_EQ(first, 0);
  expect_record(plain, {0, 0, 'b', 80, ""}, "no labels");
}

TEST(TRead, LaterLinesWithLabelsKeepWhatTheyLeaveOut) {
  struct Case {
    const char* line;
    Decoded want;
  };
  // After '0 b 80 aaa': each line alone, time 26 after the delta 1a.
  const Case cases[] = {
      {"1a\n", {0, 26, 'b', 80, "aaa"}},        {"1a d\n", {0, 26, 'd', 80, "aaa"}},
      {"1a 45\n", {0, 26, 'b', 45, "aaa"}},     {"1a aab\n", {0, 26, 'b', 80, "aab"}},
      {"1a 45 aac\n", {0, 26, 'b', 45, "aac"}}, {"1a d aac\n", {0, 26, 'd', 80, "aac"}},
      {"1a d 45\n", {0, 26, 'd', 45, "aaa"}},   {"1a d 45 abc\n", {0, 26, 'd', 45, "abc"}},
      {"1A\td\t45", {0, 26, 'd', 45, "aaa"}},
  };
  for (const Case& c : cases) {
    int genotypes = 0;
    expect_record(after("0 b 80 aaa\n", c.line, genotypes), c.want, c.line);
    EXPECT_EQ(genotypes, 1) << c.line;
  }
}

TEST(TRead, LaterLinesWithoutLabels) {
  struct Case {
    const char* line;
    Decoded want;
  };
  const Case cases[] = {
      {"1a\n", {0, 26, 'b', 80, ""}},          {"1a d\n", {0, 26, 'd', 80, ""}},
      {"1a 45\n", {0, 26, 'b', 45, ""}},       {"1a d 45\n", {0, 26, 'd', 45, ""}},
      {"1a d 45 aab\n", {0, 26, 'b', 80, ""}},  // four fields: the time only
  };
  for (const Case& c : cases) {
    int genotypes = 1;
    expect_record(after("0 b 80\n", c.line, genotypes), c.want, c.line);
    EXPECT_EQ(genotypes, 0) << c.line;
  }
}

TEST(TRead, TimeCarriesWholeMillions) {
  struct Case {
    std::uint32_t time;
    const char* line;
    std::uint32_t want_ctime, want_time;
  };
  const Case cases[] = {
      {0, "f4240\n", 8, 0},         // exactly a million
      {999999, "1\n", 8, 0},        // one past the end of the million
      {999999, "0\n", 7, 999999},   // no carry
      {500000, "2625a0\n", 10, 0},  // 2,500,000 more: three millions
      {0, "0x10\n", 7, 16},         // the prefix that "%lx" accepts
  };
  for (const Case& c : cases) {
    last_out lo;
    lo.ctime = 7;
    lo.time = c.time;
    lo.size = 80;
    int first = 0, genotypes = 0;
    ASSERT_EQ(t_read(c.line, lo, first, genotypes), kEventLine) << c.line;
    EXPECT_EQ(lo.ctime, c.want_ctime) << c.line;
    EXPECT_EQ(lo.time, c.want_time) << c.line;
  }
}

// The clock's two forms: one count of instructions, which holds the
// largest clock of the 32-bit millions, and millions as the displays take
// them, the share of the next million after the point.
TEST(Clock, InstantsAndMillions) {
  EXPECT_EQ(clock_instant(4294967295u, 999999), 4294967295999999u);
  last_out lo;
  lo.ctime = 12, lo.time = 345678;
  EXPECT_EQ(clock_instant(lo), 12345678u);
  EXPECT_DOUBLE_EQ(clock_millions(lo.ctime, lo.time), 12.345678);
  EXPECT_DOUBLE_EQ(instant_millions(clock_instant(lo)), 12.345678);
  EXPECT_EQ(clock_instant(0, kMillion), clock_instant(1, 0));
}

TEST(TRead, HeaderBlankAndMalformedLinesChangeNothing) {
  struct Case {
    const char* line;
    int first;
    int want;
  };
  const Case cases[] = {
      {"num_sp = 3  ctime = 420  time = 500\n", 1, kHeaderLine},
      {"num_sp = 3  ctime = 420  time = 500\n", 0, kHeaderLine},
      {"\n", 0, kBlankLine},
      {" \t\r\n", 1, kBlankLine},
      {"num_spx 3\n", 0, kBadLine},  // not exactly "num_sp": not a hex delta either
      {"zz b 80\n", 0, kBadLine},
      {"1g b 80\n", 0, kBadLine},
      {"1a b\n", 1, kBadLine},                // first event with two fields
      {"1a b aab\n", 1, kBadLine},            // first event: size not a number
      {"1a b 80 aa\n", 1, kBadLine},          // label too short
      {"1a b 80 aaaa\n", 0, kBadLine},        // label too long
      {"1a b 80 AAA\n", 0, kBadLine},         // not lower case
      {"1a b 70000 aaa\n", 0, kBadLine},      // size beyond 16 bits
      {"1a b 123456789 aaa\n", 0, kBadLine},  // word beyond 8 characters
      {"123456789 b\n", 0, kBadLine},         // delta beyond 32 bits
      {"1a aa\n", 0, kBadLine},               // two letters: neither kind nor label
  };
  for (const Case& c : cases) {
    last_out lo;
    lo.ctime = 3;
    lo.time = 4;
    lo.bd = 'b';
    lo.size = 80;
    lo.label[0] = 'a', lo.label[1] = 'a', lo.label[2] = 'a';
    int first = c.first, genotypes = 1;
    EXPECT_EQ(t_read(c.line, lo, first, genotypes), c.want) << c.line;
    expect_record(lo, {3, 4, 'b', 80, "aaa"}, c.line);
    EXPECT_EQ(first, c.first) << c.line;
    EXPECT_EQ(genotypes, 1) << c.line;
  }
  last_out lo;
  int first = 0, genotypes = 1;
  std::string long_line = "1 " + std::string(77, ' ') + "\n";  // 79 characters
  EXPECT_EQ(t_read(long_line, lo, first, genotypes), kBadLine);
  long_line.erase(0, 1);  // 78 characters: still the format
  long_line[0] = '1';
  EXPECT_EQ(t_read(long_line, lo, first, genotypes), kEventLine);
}

// The decoders that read ahead in padded blocks take their own way through
// short lines; on any line they must do what t_read does, and the fields a
// later line gives must be the ones t_read changes.
TEST(TReadAhead, AgreesWithTReadOnRandomLines) {
  std::mt19937 rng(11);
  for (int round = 0; round < 200000; ++round) {
    std::string line = random_line(rng);
    last_out a, b;
    a.size = b.size = 80;
    int first_a = static_cast<int>(rng() % 2), first_b = first_a;
    int gen_a = static_cast<int>(rng() % 2), gen_b = gen_a;
    const char pad = "z9 \n"[rng() % 4];
    std::string padded = line + std::string(kReadAhead, pad);
    int ra = t_read(line, a, first_a, gen_a);
    int rb = t_read_ahead(padded.data(), line.size(), b, first_b, gen_b);
    ASSERT_EQ(ra, rb) << "[" << line << "]";
    ASSERT_EQ(a.time, b.time) << "[" << line << "]";
    ASSERT_EQ(a.ctime, b.ctime) << "[" << line << "]";
    ASSERT_EQ(a.bd, b.bd) << "[" << line << "]";
    ASSERT_EQ(a.size, b.size) << "[" << line << "]";
    ASSERT_STREQ(a.label, b.label) << "[" << line << "]";
    ASSERT_EQ(first_a, first_b) << "[" << line << "]";
    ASSERT_EQ(gen_a, gen_b) << "[" << line << "]";
    if (first_b != 0 || ra != kEventLine) {
      continue;
    }
    // The same line as a later one, its fields told one by one.
    last_out before;
    before.size = 80;
    last_out c = before;
    int later = 0, gen_c = gen_a;
    EventFields ev;
    int rc = t_read(line, c, later, gen_c);
    ASSERT_EQ(rc, read_later_event(padded.data(), line.size(), gen_a, ev)) << "[" << line << "]";
    if (rc != kEventLine) {
      continue;
    }
    EXPECT_EQ(c.time, ev.delta % 1000000) << "[" << line << "]";
    EXPECT_EQ((ev.set & kSetBd) != 0, c.bd != before.bd) << "[" << line << "]";
    EXPECT_EQ((ev.set & kSetSize) ? ev.size : before.size, c.size) << "[" << line << "]";
    EXPECT_STREQ((ev.set & kSetLabel) ? ev.label : before.label, c.label) << "[" << line << "]";
  }
}

TEST(FragmentHeader, ReadsCountAndTime) {
  auto h = read_fragment_header("num_sp = 12  ctime = 420  time = 500\n");
  ASSERT_TRUE(h);
  EXPECT_EQ(h->num_sp, 12);
  EXPECT_EQ(h->ctime, 420u);
  EXPECT_EQ(h->time, 500u);
  EXPECT_FALSE(read_fragment_header("num_sp = 12  ctime = 420\n"));
  EXPECT_FALSE(read_fragment_header("num_sp = x  ctime = 420  time = 500\n"));
}

TEST(FragmentHeader, ReadsPopulationLines) {
  struct Case {
    const char* line;
    bool ok;
    std::int32_t size;
    const char* label;
    std::int32_t count;
  };
  const Case cases[] = {
      {"0080aaa 7\n", true, 80, "aaa", 7},
      {"12345zzz 1\n", true, 12345, "zzz", 1},
      {"0045--- 3\n", true, 45, "---", 3},
      {"0080 aab 2\n", true, 80, "aab", 2},  // "%ld%s%ld" also takes the label apart
      {"0080aaa\n", false, 0, "", 0},
      {"0080aa 7\n", false, 0, "", 0},
      {"aaa 7\n", false, 0, "", 0},
      {"0080aaa -1\n", false, 0, "", 0},
  };
  for (const Case& c : cases) {
    auto p = read_population_line(c.line);
    ASSERT_EQ(p.has_value(), c.ok) << c.line;
    if (p) {
      EXPECT_EQ(p->size, c.size) << c.line;
      EXPECT_STREQ(p->label, c.label) << c.line;
      EXPECT_EQ(p->count, c.count) << c.line;
    }
  }
}

TEST(EventDelta, IsTheLinesOwnDelta) {
  EXPECT_EQ(event_delta("1a d 45\n"), 26u);
  EXPECT_EQ(event_delta("f4240\n"), 1000000u);
}

}  // namespace
}  // namespace rundata
