#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <climits>
#include <cstdio>
#include <fstream>
#include <string>

#include "platform/files/output_file.h"
#include "platform/files/paths.h"
#include "support/scratch_dir.h"

namespace {

std::string cwd() {
  char buf[PATH_MAX];
  return getcwd(buf, sizeof buf) ? buf : "";
}

TEST(FilesResolve, MapsDriveAndBackslashes) {
  files::record_start_dir();
  const std::string here = cwd();
  struct Case {
    const char* in;
    std::string out;
  } cases[] = {
      {"c:\\ovrana\\rd", here + "/ovrana/rd"},
      {"C:/ovrana/gb", here + "/ovrana/gb"},
      {"c:", here + "/"},
      {"c:rel", here + "/rel"},
      {"a\\b/c", "a/b/c"},
      {"/tmp/x", "/tmp/x"},
      {"", ""},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(files::resolve(c.in), c.out) << "input: " << c.in;
  }
  EXPECT_EQ(files::join("c:\\ovrana\\rd", "break.1"), here + "/ovrana/rd/break.1");
  EXPECT_EQ(files::series_file("/r", "break", 12), "/r/break.12");
}

TEST(FilesDirectory, LeavesWorkingDirectoryAlone) {
  const std::string here = cwd();
  EXPECT_TRUE(files::directory_exists("/tmp"));
  EXPECT_EQ(cwd(), here);
  EXPECT_FALSE(files::directory_exists("/no/such/dir/here"));
  EXPECT_EQ(cwd(), here);
}

TEST(FilesOutput, CommitReplacesAndDiscardLeavesTarget) {
  testing_support::ScratchDir dir;
  const std::string target = dir.path("out.txt");
  {
    std::ofstream(target) << "old\n";
  }
  {
    files::OutputFile out;
    ASSERT_TRUE(out.open(target));
    std::fputs("half", out.stream());
  }  // destroyed without commit: target untouched, no temporary left
  std::ifstream in(target);
  std::string line;
  std::getline(in, line);
  EXPECT_EQ(line, "old");

  files::OutputFile out;
  ASSERT_TRUE(out.open(target));
  std::fputs("new\n", out.stream());
  ASSERT_TRUE(out.commit());
  std::ifstream in2(target);
  std::getline(in2, line);
  EXPECT_EQ(line, "new");
  struct stat st {};
  ASSERT_EQ(stat(target.c_str(), &st), 0);
  mode_t mask = umask(0);
  umask(mask);
  EXPECT_EQ(st.st_mode & 0777, 0666 & ~mask);

  EXPECT_EQ(dir.entries(), 1) << "a temporary was left behind";
}

TEST(FilesOutput, CommitFailsWhenTargetDirectoryIsGone) {
  files::OutputFile out;
  EXPECT_FALSE(out.open("/no/such/dir/out.txt"));
  EXPECT_FALSE(out.commit());
}

}  // namespace
