// Loading run-summary blocks into sp: the whole-run block, window blocks
// one after another, the caps, and summaries that end early or are broken.
#include "displays/population.h"

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <string>

#include "support/scratch_dir.h"

namespace displays {
namespace {

using testing_support::ScratchDir;

std::string header(int n, long sctime, long stime, int update) {
  char buf[120];
  std::snprintf(buf, sizeof buf, "num_sp = %d  sctime = %ld  stime = %ld  update = %d\n", n, sctime,
                stime, update);
  return std::string(buf) + "classes\tmin\tmax\tend\tbeg\n";
}

std::string record(int size, const char* label, int min, int max, int end, int beg) {
  char buf[120];
  std::snprintf(buf, sizeof buf, "%04d%s\t%d\t%d\t%d\t%d\n", size, label, min, max, end, beg);
  return buf;
}

// Two window blocks and the whole-run block of a small run.
std::string small_summary() {
  return header(2, 0, 0, 100) + record(80, "---", 0, 12, 7, 3) + record(45, "---", 0, 9, 2, 1) +
         header(1, 100, 53, 100) + record(45, "---", 0, 5, 5, 2) + header(3, 0, 0, 0) +
         record(80, "---", 0, 12, 7, 3) + record(45, "---", 0, 9, 5, 1) +
         record(1234, "---", 0, 2, 0, 0);
}

class Population : public ::testing::Test {
 protected:
  void SetUp() override { population_reset(); }
  void TearDown() override { population_reset(); }
  bool open(const std::string& content) {
    dir.write("run_info", content);
    int genotypes = 0;
    return population_open_summary(dir.path(), genotypes);
  }
  ScratchDir dir;
};

TEST_F(Population, LoadsWholeRunBlockWithItsScale) {
  ASSERT_TRUE(open(small_summary()));
  int count = -1;
  ASSERT_TRUE(species_array_setup(&count, 24, false, Axis::kPop));
  EXPECT_EQ(count, 3);
  EXPECT_EQ(population.num_sp, 3);
  EXPECT_EQ(population.update, 0);
  const species& s = population.sp[0];
  EXPECT_EQ(s.size, 80);
  EXPECT_STREQ(s.label, "---");
  EXPECT_EQ(s.max, 12);
  EXPECT_EQ(s.num, 3);  // the "beg" column
  EXPECT_EQ(s.min, 80 * 12);
  EXPECT_EQ(population.max_max, 12);
  EXPECT_STREQ(population.sp[3].label, "---");  // cleared slot after the block
  EXPECT_EQ(population.sp[3].size, 0);
}

TEST_F(Population, InstructionModeScalesBySizeTimesMax) {
  ASSERT_TRUE(open(small_summary()));
  int count = 0;
  ASSERT_TRUE(species_array_setup(&count, 24, false, Axis::kInst));
  EXPECT_EQ(population.max_max, 1234 * 2);
  population_sort(Axis::kInst);
  EXPECT_EQ(population.sp[0].size, 1234);
  EXPECT_EQ(population.sp[1].size, 80);
  EXPECT_EQ(population.sp[2].size, 45);
}

TEST_F(Population, FollowsWindowBlocksInOrder) {
  ASSERT_TRUE(open(small_summary()));
  int count = 0;
  ASSERT_TRUE(species_array_setup(&count, 24, true, Axis::kPop));
  EXPECT_EQ(count, 2);
  EXPECT_EQ(population.update, 100);
  ASSERT_TRUE(species_array_setup(&count, 24, true, Axis::kPop));
  EXPECT_EQ(count, 1);
  EXPECT_EQ(population.block_ctime, 100u);
  EXPECT_EQ(population.block_time, 53u);
  EXPECT_EQ(population.sp[0].size, 45);
  EXPECT_EQ(population.sp[1].size, 0);  // the previous block's entry is cleared
  ASSERT_TRUE(species_array_setup(&count, 24, true, Axis::kPop));
  EXPECT_EQ(population.update, 0);
  EXPECT_FALSE(species_array_setup(&count, 24, true, Axis::kPop));  // past the last block
  EXPECT_EQ(population.num_sp, 0);
  EXPECT_EQ(count, 0);
}

TEST_F(Population, CapsBarsAtCountWantedAndRecordsAt55) {
  std::string text = header(60, 0, 0, 0);
  for (int i = 0; i < 60; ++i) {
    text += record(100 + i, "---", 0, 60 - i, 1, 1);
  }
  ASSERT_TRUE(open(text));
  int count = 0;
  ASSERT_TRUE(species_array_setup(&count, 24, false, Axis::kPop));
  EXPECT_EQ(count, 60);
  EXPECT_EQ(population.num_sp, 24);
  EXPECT_EQ(population.sp[54].size, 154);  // 55 records loaded, the rest not
  population_close_summary();
  ASSERT_TRUE(open(text));
  ASSERT_TRUE(species_array_setup(&count, 55, false, Axis::kPop));
  EXPECT_EQ(population.num_sp, 55);
}

TEST_F(Population, ShortBlockLeavesNextHeaderToItsReader) {
  // The first block announces 4 records but holds 2; a malformed line is skipped.
  // The second block has lost its column line.
  std::string second = header(1, 100, 0, 100);
  second.erase(second.find("classes"));
  std::string text = header(4, 0, 0, 100) + record(80, "aaa", 0, 3, 1, 1) + "garbage\n" +
                     record(81, "aab", 0, 2, 1, 1) + second + record(90, "aaa", 0, 4, 4, 4);
  dir.write("run_info.g", text);
  int genotypes = 1;
  ASSERT_TRUE(population_open_summary(dir.path(), genotypes));
  EXPECT_EQ(genotypes, 1);
  int count = 0;
  ASSERT_TRUE(species_array_setup(&count, 24, true, Axis::kNone));
  EXPECT_EQ(count, 4);
  EXPECT_EQ(population.sp[1].size, 81);
  EXPECT_STREQ(population.sp[1].label, "aab");
  EXPECT_EQ(population.sp[2].size, 0);
  ASSERT_TRUE(species_array_setup(&count, 24, true, Axis::kNone));
  EXPECT_EQ(population.sp[0].size, 90);
  EXPECT_EQ(population.block_ctime, 100u);
}

TEST_F(Population, BrokenSummariesEndWithoutHanging) {
  const char* cases[] = {
      "",                                                   // empty
      "classes\tmin\tmax\tend\tbeg\n",                      // no header at all
      "num_sp = 2  sctime = 0  stime = 0  update = 100\n",  // window blocks only, cut
      "num_sp = oops\n",
  };
  for (const char* text : cases) {
    SCOPED_TRACE(text);
    population_reset();
    ASSERT_TRUE(open(text));
    int count = 7;
    EXPECT_FALSE(species_array_setup(&count, 24, false, Axis::kPop));  // the whole-run block
    EXPECT_EQ(count, 0);
    EXPECT_EQ(population.num_sp, 0);
    EXPECT_EQ(population.max_max, 0);
  }
}

TEST_F(Population, FallsBackToRunInfoAndClearsGenotypes) {
  int genotypes = 1;
  EXPECT_FALSE(population_open_summary(dir.path(), genotypes));
  EXPECT_EQ(genotypes, 1);  // nothing opened, nothing changed
  // A run_info.g that opens but cannot be read (a directory) is not there.
  std::filesystem::create_directory(dir.path("run_info.g"));
  dir.write("run_info", small_summary());
  ASSERT_TRUE(population_open_summary(dir.path(), genotypes));
  EXPECT_EQ(genotypes, 0);
}

// Mutated summaries (bytes flipped, lines cut, numbers out of range) load
// without reading past sp or the file, and always come to an end.
TEST_F(Population, MutatedSummariesStayInBounds) {
  std::string base =
      small_summary() + header(70, 0, 0, 0) + record(99999, "abcdefgh", 0, 70000, 1, -5);
  std::uint32_t seed = 7;
  auto next = [&seed](std::uint32_t n) {
    seed = seed * 1664525u + 1013904223u;
    return (seed >> 8) % n;
  };
  for (int round = 0; round < 200; ++round) {
    std::string text = base;
    for (int k = 0; k < 6; ++k) {
      std::size_t at = next(static_cast<std::uint32_t>(text.size()));
      switch (next(3)) {
        case 0:
          text[at] = static_cast<char>(next(256));
          break;
        case 1:
          text.erase(at, next(20));
          break;
        default:
          text.insert(at, "\nnum_sp = 99999  sctime = -1  stime = 4294967295  update = 0\n");
          break;
      }
    }
    population_reset();
    ASSERT_TRUE(open(text));
    const bool next_block = round % 2 != 0;
    const double nbr = static_cast<double>(next(60));
    int count = 0;
    for (int block = 0; block < 100 && species_array_setup(&count, nbr, next_block, Axis::kPop);
         ++block) {
      ASSERT_LE(population.num_sp, kSpMax);
      ASSERT_GE(population.num_sp, 0);
    }
  }
}

// The span a paced replay is spread over: the window blocks' starts and
// intervals (the whole-run block's interval 0 does not count), and none for
// a summary with the whole-run block alone; the summary is read again from
// its start afterwards.
TEST_F(Population, TimeSpanCoversTheWindowBlocks) {
  ASSERT_TRUE(open(small_summary()));
  double start = -1, end = -1;
  ASSERT_TRUE(population_time_span(start, end));
  EXPECT_DOUBLE_EQ(start, 0);
  EXPECT_DOUBLE_EQ(end, 200.000053);
  int count = -1;
  ASSERT_TRUE(species_array_setup(&count, 24, true, Axis::kNone));
  EXPECT_EQ(count, 2);
  ASSERT_TRUE(open(header(1, 0, 0, 0) + record(80, "---", 0, 12, 7, 3)));
  EXPECT_FALSE(population_time_span(start, end));
}

TEST(PopulationTimeLabel, ShowsTheClockAsASixteenBitInt) {
  const struct {
    unsigned long ctime;
    const char* label;
  } cases[] = {{0, "0"}, {32767, "32767"}, {32768, "-32768"}, {65535, "-1"}, {65537, "1"}};
  for (const auto& c : cases) {
    EXPECT_EQ(population_time_label(c.ctime), c.label) << c.ctime;
  }
}

TEST(SpeciesOrder, BySizeThenLabelWithWholeSizeLast) {
  population_reset();
  const struct {
    int size;
    const char* label;
  } in[] = {{45, "aab"}, {80, "---"}, {45, "---"}, {80, "aaa"}, {45, "aaa"}, {1000, "zzz"}};
  population.num_sp = 6;
  for (int i = 0; i < 6; ++i) {
    population.sp[i].size = static_cast<std::int16_t>(in[i].size);
    std::strcpy(population.sp[i].label, in[i].label);
  }
  population_sort();
  std::string got;
  for (int i = 0; i < 6; ++i) {
    got += std::to_string(population.sp[i].size) + population.sp[i].label + " ";
  }
  EXPECT_EQ(got, "1000zzz 80aaa 80--- 45aaa 45aab 45--- ");
  population_reset();
}

TEST(SpeciesOrder, ByPeakInTheChosenMode) {
  species a, b;
  a.max = 10, a.min = 100;
  b.max = 5, b.min = 1000;
  EXPECT_EQ(spcmp3(a, b, Axis::kNone), 0);  // no mode: all equal
  EXPECT_LT(spcmp3(a, b, Axis::kPop), 0);
  EXPECT_EQ(spcmp3(a, b, Axis::kInst), 1);
  EXPECT_EQ(spcmp3(b, a, Axis::kInst), -1);
  // The axis a pair of form flags or a field's text names.
  EXPECT_EQ(population_axis(0, 0), Axis::kNone);
  EXPECT_EQ(population_axis(1, 0), Axis::kPop);
  EXPECT_EQ(population_axis(0, 1), Axis::kInst);
  EXPECT_EQ(population_axis("inst"), Axis::kInst);
  EXPECT_EQ(population_axis("pop"), Axis::kPop);
  EXPECT_EQ(population_axis("Pop"), Axis::kNone);
}

}  // namespace
}  // namespace displays
