// Numbers past what 16 bits, or a field of the run summary, can hold,
// through the real program: Bars shows a class of 40,001 of size 65535 as
// it is (the 16-bit fields made the size -1, so no event found its bar, and
// the count -25,535, so no bar was drawn); a summary number outside its
// field is "bad line N in FILE" rather than wrapped; and a demo run the
// disk has no room for is refused before anything is written.
#include <gtest/gtest.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "displays/gif_pixels.h"
#include "support/run_quorin.h"
#include "support/scratch_dir.h"

namespace {

using testing_support::ProgramRun;
using testing_support::run_quorin;
using testing_support::ScratchDir;

// The fields of the last line of a TSV table.
std::vector<std::string> last_row(const std::string& table, const std::string& first_field) {
  std::istringstream lines(table);
  std::vector<std::string> found;
  for (std::string line; std::getline(lines, line);) {
    std::vector<std::string> fields;
    std::stringstream cells(line);
    for (std::string cell; std::getline(cells, cell, '\t');) {
      fields.push_back(cell);
    }
    if (fields.size() > 2 && fields[2] == first_field) {
      found = fields;
    }
  }
  return found;
}

TEST(WideNumbers, BarsHoldsACountOf40001AndASizeOf65535) {
  ScratchDir dir;
  dir.write("break.1", "0 b 65535 aaa\n5 b 80 aab\n");
  dir.write("run_info.g",
            "num_sp = 2  sctime = 0  stime = 0  update = 0\n"
            "classes\tmin\tmax\tend\tbeg\n"
            "65535aaa\t0\t40001\t40001\t40000\n"
            "0080aab\t0\t5\t5\t5\n");
  ProgramRun ran = run_quorin({"bars", "--x-axis", "pop", "--data", dir.path("b.tsv"), "--gif",
                               dir.path("b.gif"), dir.path()});
  ASSERT_EQ(ran.status, 0) << ran.err;
  // refresh, time, taxon, genome_size, label, count_now, max_mark
  const std::vector<std::string> bar = last_row(dir.read("b.tsv"), "65535aaa");
  ASSERT_EQ(bar.size(), 7u) << dir.read("b.tsv");
  EXPECT_EQ(bar[3], "65535");
  EXPECT_EQ(bar[5], "40001");  // 40,000 at the block's start, then one birth
  EXPECT_EQ(bar[6], "40001");
  // The first bar (rows 40 to 53) reaches the chart's scale, 4 pixels
  // short of the right edge, in the bars' colour.
  const displays_test::GifPixels gif = displays_test::read_gif(dir.path("b.gif"));
  ASSERT_EQ(gif.width, 640);
  EXPECT_EQ(gif.at(600, 46), 14);
  EXPECT_EQ(gif.at(634, 46), 14);
}

TEST(WideNumbers, ASummaryNumberOutsideItsFieldIsABadLine) {
  const std::string head =
      "num_sp = 1  sctime = 0  stime = 0  update = 100\nclasses\tmin\tmax\tend\tbeg\n";
  const std::string whole =
      "num_sp = 1  sctime = 0  stime = 0  update = 0\n"
      "classes\tmin\tmax\tend\tbeg\n0080aaa\t0\t1\t1\t1\n";
  const struct {
    const char* what;
    std::string summary;
    int line;
  } cases[] = {
      {"a max past int", head + "0080aaa\t0\t4294967297\t1\t1\n" + whole, 3},
      {"a size past int", head + "2147483648aaa\t0\t1\t1\t1\n" + whole, 3},
      {"a negative start time",
       head + "0080aaa\t0\t1\t1\t1\n" + "num_sp = 1  sctime = -1  stime = 0  update = 100\n" +
           whole,
       4},
      {"a count of classes past int",
       head + "0080aaa\t0\t1\t1\t1\nnum_sp = 99999999999  sctime = 0  stime = 0  update = 0\n", 4},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    ScratchDir dir;
    dir.write("break.1", "0 b 80 aaa\n");
    dir.write("run_info.g", c.summary);
    const std::string message = "bad line " + std::to_string(c.line) + " in run_info.g\n";
    const std::vector<std::vector<std::string>> commands = {
        {"summary", "--genotypes", "--output", dir.path("s.tsv"), dir.path()},
        {"bars", "--gif", dir.path("b.gif"), dir.path()},
        {"trace", "--x", "80aaa", "--y", "80aaa", "--gif", dir.path("t.gif"), dir.path()},
    };
    for (const std::vector<std::string>& args : commands) {
      ProgramRun ran = run_quorin(args);
      EXPECT_EQ(ran.status, 1) << args[0] << ": " << ran.err;
      EXPECT_EQ(ran.err, "quorin " + args[0] + ": " + message);
    }
    EXPECT_EQ(dir.entries(), 2) << "a refused command wrote something";
  }
}

// A file system of 1 MiB, mounted for the test: only root may mount one.
TEST(WideNumbers, ADemoTheDiskHasNoRoomForIsRefusedBeforeWriting) {
  if (geteuid() != 0) {
    GTEST_SKIP() << "mounting a small file system needs root";
  }
  ScratchDir dir;
  const std::string small = dir.path("small");
  ASSERT_EQ(mkdir(small.c_str(), 0755), 0);
  if (mount("tmpfs", small.c_str(), "tmpfs", 0, "size=1m") != 0) {
    GTEST_SKIP() << "no tmpfs can be mounted here";
  }
  ProgramRun big = run_quorin({"demo", small, "--events", "1000000"});
  ProgramRun fits = run_quorin({"demo", small + "/fits", "--events", "3000"});
  std::string left;
  for (const auto& e : std::filesystem::directory_iterator(small)) {
    left += e.path().filename().string() + "\n";
  }
  umount(small.c_str());
  EXPECT_EQ(big.status, 1);
  EXPECT_EQ(big.err.find("quorin demo: " + small + "/ovrana: a run of 1000000 events needs about "),
            0u)
      << big.err;
  EXPECT_NE(big.err.find(" MB; the disk has 1.0 MB free\n"), std::string::npos) << big.err;
  EXPECT_EQ(fits.status, 0) << fits.err;
  EXPECT_EQ(left, "fits\n") << "the refused run wrote something";
}

}  // namespace
