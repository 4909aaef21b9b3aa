// The batch commands on damaged runs, as README's table of bad inputs lists
// them: each case gives the program's own message on stderr and a failure
// status, and leaves no output that could be taken for a complete one.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "cli/subcommands.h"
#include "support/full_disk.h"
#include "support/scratch_dir.h"
#include "support/test_support.h"

namespace cli {
namespace {

namespace fs = std::filesystem;
using testing_support::FullDisk;
using testing_support::read_file;
using testing_support::ScratchDir;

struct Outcome {
  int status = 0;
  std::string err;  // what the command printed on stderr
};

Outcome run(int (*command)(int, char**), std::vector<std::string> args) {
  std::vector<char*> argv;
  for (std::string& a : args) {
    argv.push_back(a.data());
  }
  argv.push_back(nullptr);
  ::testing::internal::CaptureStderr();
  Outcome o;
  o.status = command(static_cast<int>(args.size()), argv.data());
  o.err = ::testing::internal::GetCapturedStderr();
  return o;
}

void write(const fs::path& path, const std::string& text) {
  std::ofstream(path, std::ios::binary) << text;
}

// The names in dir, so that a test sees temporaries left behind as well.
std::vector<std::string> names(const fs::path& dir) {
  std::vector<std::string> out;
  for (const auto& e : fs::directory_iterator(dir)) {
    out.push_back(e.path().filename().string());
  }
  std::sort(out.begin(), out.end());
  return out;
}

// Births of 1,000 sizes: summaries of some 20 KiB each.
std::string long_series() {
  std::string s = "0 b 80 aaa\n";
  for (int i = 1; i < 1000; ++i) {
    s += "1 b " + std::to_string(100 + i) + " aab\n";
  }
  return s;
}

TEST(BadInput, RunInfoAndFragmentRefuseABrokenSeriesAndWriteNothing) {
  struct Case {
    const char* what;
    std::string break1;
    std::string break2;  // empty: no break.2; "/": a directory in its place
    int status;
    const char* message;
  };
  const Case cases[] = {
      {"truncated file", "0 b 80 aaa\n1a b 45 aab\n3 d 80 aa", "", 1, "bad line 3 in break.1"},
      {"line longer than the format", "0 b 80 aaa\n1 b 80 aab" + std::string(80, ' ') + "\n", "", 1,
       "bad line 2 in break.1"},
      {"label of four letters", "0 b 80 aaa\n1 b 80 aaaa\n", "", 1, "bad line 2 in break.1"},
      {"non-hexadecimal delta", "0 b 80 aaa\n1g d\n", "", 1, "bad line 2 in break.1"},
      {"death of a class with no node", "0 b 80 aaa\n5 d 45\n", "", 4,
       "new node is a death, exiting"},
      {"unreadable file in the series", "0 b 80 aaa\n", "/", 1, "cannot read break.2"},
      {"truncated later file", "0 b 80 aaa\n", "2 b 45 aab\n7 zz", 1, "bad line 2 in break.2"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ScratchDir tmp;
    fs::path dir = tmp.path();
    write(dir / "break.1", c.break1);
    if (c.break2 == "/") {
      fs::create_directory(dir / "break.2");
    } else if (!c.break2.empty()) {
      write(dir / "break.2", c.break2);
    }
    const std::vector<std::string> before = names(dir);

    Outcome info = run(run_info_main, {"run-info", "--update", "1", dir.string()});
    EXPECT_EQ(info.status, c.status);
    EXPECT_EQ(info.err, std::string("quorin run-info: ") + c.message + "\n");
    // Events before the start build the fragment's population tree.
    Outcome frag = run(fragment_main, {"fragment", "--start", "1", "--stop", "9", "--output",
                                       "part.1", dir.string()});
    EXPECT_EQ(frag.status, c.status);
    EXPECT_EQ(frag.err, std::string("quorin fragment: ") + c.message + "\n");
    EXPECT_EQ(names(dir), before);  // no run_info, no fragment, no temporary
  }
}

// Counts are 32-bit in the trees and in the summary files: a header whose
// lines of one size add up past INT32_MAX, or a birth on a count already
// there, must stop the replay rather than write a wrapped count.
TEST(BadInput, ACountPastThe32BitRangeIsRefusedAndNothingIsWritten) {
  struct Case {
    const char* what;
    const char* break1;
    int status;
    const char* message;
  };
  const Case cases[] = {
      {"header lines of one size past the range",
       "num_sp = 3  ctime = 0  time = 0\n0080aaa 2147483000\n0045aaa 9\n0080aab 648\n1 b 80 aaa\n",
       1, "bad line 4 in break.1"},
      {"header lines of one size without labels",
       "num_sp = 2  ctime = 0  time = 0\n0080--- 2147483647\n0080--- 1\n1 b 80\n", 1,
       "bad line 3 in break.1"},
      {"a birth on the highest count",
       "num_sp = 1  ctime = 0  time = 0\n0080aaa 2147483647\n1 b 80 aaa\n", 4,
       "count past 2147483647, exiting"},
      {"a birth on a class at the highest count, of a new genotype",
       "num_sp = 1  ctime = 0  time = 0\n0080aaa 2147483647\n1 b 80 aab\n", 4,
       "count past 2147483647, exiting"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ScratchDir tmp;
    fs::path dir = tmp.path();
    write(dir / "break.1", c.break1);
    const std::vector<std::string> before = names(dir);
    const std::vector<std::pair<const char*, Outcome>> outcomes = {
        {"run-info", run(run_info_main, {"run-info", "--update", "1", dir.string()})},
        {"fragment", run(fragment_main, {"fragment", "--start", "1", "--stop", "9", "--output",
                                         "part.1", dir.string()})},
        {"counts",
         run(counts_main, {"counts", "--output", (dir / "counts.tsv").string(), dir.string()})},
    };
    for (const auto& [command, o] : outcomes) {
      EXPECT_EQ(o.status, c.status) << command;
      EXPECT_EQ(o.err, std::string("quorin ") + command + ": " + c.message + "\n");
    }
    EXPECT_EQ(names(dir), before);  // no summary, fragment, table or temporary
  }
}

TEST(BadInput, AVanishedInputIsNamedAndNothingIsWritten) {
  ScratchDir tmp;
  Outcome info = run(run_info_main, {"run-info", tmp.path()});
  EXPECT_EQ(info.status, 1);
  const std::string first = (fs::path(tmp.path()) / "break.1").string();
  EXPECT_EQ(info.err, "quorin run-info: file not found: " + first + "\n");
  Outcome frag = run(fragment_main, {"fragment", "--start", "0", "--stop", "1", tmp.path()});
  EXPECT_EQ(frag.status, 1);
  EXPECT_EQ(frag.err, "quorin fragment: file not found: " + first + "\n");
  EXPECT_TRUE(names(tmp.path()).empty());
}

// A directory where the input file is named opens for reading on Linux, but
// a replay of it never ends: the batch command refuses it as the form does,
// saying what stands there.
TEST(BadInput, BarsRefusesADirectoryAsItsInputFile) {
  ScratchDir tmp;
  fs::create_directory(fs::path(tmp.path()) / "break.1");
  const std::string gif = (fs::path(tmp.path()) / "out.gif").string();
  Outcome bars = run(bars_main, {"bars", "--gif", gif, tmp.path()});
  EXPECT_EQ(bars.status, 1);
  EXPECT_EQ(bars.err, "quorin bars: " + (fs::path(tmp.path()) / "break.1").string() +
                          ": not a regular file\n");
  EXPECT_EQ(names(tmp.path()), std::vector<std::string>{"break.1"});
}

TEST(BadInput, AFullDiskLeavesTheOldOutputAndNoTemporary) {
  ScratchDir tmp;
  fs::path dir = tmp.path();
  write(dir / "break.1", long_series());
  write(dir / "run_info", "old\n");
  write(dir / "part.1", "old part\n");
  const std::vector<std::string> before = names(dir);
  Outcome info;
  Outcome frag;
  {
    FullDisk full(1024);  // every write past 1 KiB fails
    info = run(run_info_main, {"run-info", "--update", "0", dir.string()});
    frag = run(fragment_main,
               {"fragment", "--start", "0", "--stop", "9", "--output", "part.1", dir.string()});
  }
  EXPECT_EQ(info.status, 1);
  // The genotype summary is committed first, so it is the one named.
  EXPECT_EQ(info.err, "quorin run-info: cannot write run_info.g\n");
  EXPECT_EQ(frag.status, 1);
  EXPECT_EQ(frag.err, "quorin fragment: cannot write part.1\n");
  EXPECT_EQ(names(dir), before);
  EXPECT_EQ(read_file((dir / "run_info").string()), "old\n");
  EXPECT_EQ(read_file((dir / "part.1").string()), "old part\n");

  // With room again the same commands succeed: the limit was the only fault.
  EXPECT_EQ(run(run_info_main, {"run-info", "--update", "0", dir.string()}).status, 0);
  EXPECT_NE(read_file((dir / "run_info").string()), "old\n");
}

// The demo run's genebank, damaged one way per case.
class BadGenebank : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_EQ(run(demo_main, {"demo", tmp.path()}).status, 0);
    gb = fs::path(tmp.path()) / "ovrana" / "gb";
    bank = read_file((gb / "0080.gen").string());
    ASSERT_GE(bank.size(), 14u);
    n = testing_support::le16(bank, 10);
    g_off = 14 + 67L * n;
  }

  void restore() { write(gb / "0080.gen", bank); }
  void cut(long bytes) { fs::resize_file(gb / "0080.gen", static_cast<std::uintmax_t>(bytes)); }
  void set_counts(int new_n, int new_n_alloc) {
    std::fstream f(gb / "0080.gen", std::ios::in | std::ios::out | std::ios::binary);
    const char counts[4] = {static_cast<char>(new_n & 0xff), static_cast<char>(new_n >> 8),
                            static_cast<char>(new_n_alloc & 0xff),
                            static_cast<char>(new_n_alloc >> 8)};
    f.seekp(10);
    f.write(counts, 4);
  }
  Outcome templ(const char* label) {
    return run(template_main, {"template", gb.string(), "0080.gen", label});
  }

  ScratchDir tmp;
  fs::path gb;
  std::string bank;  // 0080.gen as the demo wrote it
  int n = 0;
  long g_off = 0;
};

TEST_F(BadGenebank, AGenomeCutShortIsRefused) {
  ASSERT_EQ(templ("aaa").status, 0);
  cut(g_off + 40);  // half of aaa's 80 instructions
  Outcome o = templ("aaa");
  EXPECT_EQ(o.status, 1);
  EXPECT_EQ(o.err, "quorin template: genome cut short in file\n");
  Outcome p =
      run(probe_main, {"probe", gb.string(), "0045.gen", "aaa", gb.string(), "0080.gen", "aaa"});
  EXPECT_EQ(p.status, 1);
  EXPECT_EQ(p.err, "quorin probe: genome cut short in file\n");
}

// Offsets and sizes below zero point outside the file: refused as a cut
// genome, not analysed as an empty one.
TEST_F(BadGenebank, ANegativeOffsetOrGenomeSizeIsRefused) {
  const struct {
    long at;
    std::string bytes;
  } cases[] = {
      {4, std::string("\xff\xff\xff\xff", 4)},  // g_off -1
      {4, std::string("\x00\x00\x00\x80", 4)},  // g_off -2^31
      {8, std::string("\xff\xff", 2)},          // size -1
  };
  for (const auto& c : cases) {
    restore();
    {
      std::fstream f(gb / "0080.gen", std::ios::in | std::ios::out | std::ios::binary);
      f.seekp(c.at);
      f.write(c.bytes.data(), static_cast<std::streamsize>(c.bytes.size()));
    }
    Outcome o = templ("aaa");
    EXPECT_EQ(o.status, 1) << c.at;
    EXPECT_EQ(o.err, "quorin template: genome cut short in file\n") << c.at;
  }
}

TEST_F(BadGenebank, CountsBeyondTheFileOrTheRoomFindWhatIsThere) {
  cut(14 + 67 - 10);  // the first index record is cut: no label is in the file
  EXPECT_EQ(templ("aaa").err, "quorin template: genotype not contained in file\n");
  restore();
  set_counts(n, 1);  // n above n_alloc: every record is still read
  EXPECT_EQ(templ("aaa").status, 0);
  set_counts(30000, 0);  // n far beyond the file: the records it holds are found
  EXPECT_EQ(templ("aaa").status, 0);
  EXPECT_EQ(templ("zzz").err, "quorin template: genotype not contained in file\n");
}

}  // namespace
}  // namespace cli
