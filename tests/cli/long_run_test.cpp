// Long runs: a series of 1,200 break files replays with a limit of 24 open
// files, so the replay holds one input file at a time whatever the length
// of the series, and the summaries it writes cover every file.
#include <gtest/gtest.h>
#include <sys/resource.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "cli/subcommands.h"
#include "support/scratch_dir.h"
#include "support/test_support.h"

namespace cli {
namespace {

namespace fs = std::filesystem;
using testing_support::read_file;
using testing_support::ScratchDir;

int run(int (*command)(int, char**), std::vector<std::string> args) {
  std::vector<char*> argv;
  for (std::string& a : args) {
    argv.push_back(a.data());
  }
  argv.push_back(nullptr);
  ::testing::internal::CaptureStdout();
  int status = command(static_cast<int>(args.size()), argv.data());
  ::testing::internal::GetCapturedStdout();
  return status;
}

class FewFiles {
 public:
  explicit FewFiles(rlim_t n) {
    getrlimit(RLIMIT_NOFILE, &old_);
    rlimit few = old_;
    few.rlim_cur = n;
    setrlimit(RLIMIT_NOFILE, &few);
  }
  ~FewFiles() { setrlimit(RLIMIT_NOFILE, &old_); }

 private:
  rlimit old_{};
};

TEST(LongRun, ASeriesOfManyFilesKeepsOneOpen) {
  ScratchDir tmp;
  fs::path dir = tmp.path();
  constexpr int kFiles = 1200;
  // Each file holds one birth of its own size and half a million
  // instructions, so the summary shows whether every file was read.
  for (int k = 1; k <= kFiles; ++k) {
    std::ofstream out(dir / ("break." + std::to_string(k)));
    out << (k == 1 ? "0 b 1001 aaa\n" : "7a120 b " + std::to_string(1000 + k) + " aaa\n");
  }
  {
    FewFiles few(24);
    ASSERT_EQ(run(run_info_main, {"run-info", "--update", "100", dir.string()}), 0);
    ASSERT_EQ(run(fragment_main, {"fragment", "--start", "500", "--stop", "599", "--output",
                                  "part.1", dir.string()}),
              0);
  }
  std::string whole = read_file((dir / "run_info").string());
  std::size_t at = whole.rfind("num_sp = ");
  ASSERT_NE(at, std::string::npos);
  EXPECT_EQ(whole.compare(at, 14, "num_sp = 1200 "), 0) << whole.substr(at, 60);
  EXPECT_NE(whole.find("\n2200---\t"), std::string::npos);  // the last file's size
  // Millions 500 to 599 are files 1001 to 1200: a header and 200 events.
  std::string part = read_file((dir / "part.1").string());
  EXPECT_EQ(part.rfind("num_sp = 1000  ctime = 500  time = 0\n", 0), 0u) << part.substr(0, 60);
  EXPECT_NE(part.find("7a120 b 2200 aaa\n"), std::string::npos);
}

}  // namespace
}  // namespace cli
