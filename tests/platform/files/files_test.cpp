/*
 * Checks path resolution, directory lookup, output files that replace their target only on commit,
 * and the removal of temporaries when a signal ends the program. The tests work on the real file
 * system; those that write files do so in a scratch directory and count its entries at the end, so
 * a leftover temporary shows. The working directory belongs to the whole process, so a test that
 * changes it has to put it back.
 */
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <climits>
#include <cstdio>
#include <fstream>
#include <string>

#include "platform/files/output_file.h"
#include "platform/files/paths.h"
#include "platform/files/temporaries.h"
#include "support/scratch_dir.h"

namespace {

std::string cwd() {
  char buf[PATH_MAX];
  return getcwd(buf, sizeof buf) ? buf : "";
}

TEST(FilesResolve, MapsDriveAndBackslashes) {
  // Drive paths resolve against the directory recorded here, so this comes before the first
  // resolve.
  files::record_start_dir();
  const std::string here = cwd();
  struct Case {
    const char* in;
    std::string out;
  } cases[] = {
      {"c:\\ovrana\\rd", here + "/ovrana/rd"},
      {"C:/ovrana/gb", here + "/ovrana/gb"},
      {"c:/", here + "/"},
      // Only a letter, a colon and a separator is a drive: these are Unix names.
      {"c:", "c:"},
      {"c:rel", "c:rel"},
      {"x:run", "x:run"},
      {"ab:\\x", "ab:/x"},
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
  // Looking a directory up by changing into it would show here.
  EXPECT_EQ(cwd(), here);
  EXPECT_FALSE(files::directory_exists("/no/such/dir/here"));
  EXPECT_FALSE(files::directory_exists("/dev/null"));
  EXPECT_FALSE(files::directory_exists(""));
  EXPECT_EQ(cwd(), here);
}

// A working directory that was removed does not hide an absolute path.
TEST(FilesDirectory, AnAbsolutePathIsFoundFromADeletedWorkingDirectory) {
  const std::string here = cwd();
  std::string gone;
  {
    testing_support::ScratchDir dir;
    gone = dir.path();
    // The scratch directory is removed at the end of this block, while the process still stands in
    // it.
    ASSERT_EQ(chdir(gone.c_str()), 0);
  }
  EXPECT_TRUE(files::directory_exists("/tmp"));
  // Later tests share this process and would otherwise run from a removed directory.
  ASSERT_EQ(chdir(here.c_str()), 0);
}

TEST(FilesOutput, CommitReplacesAndDiscardLeavesTarget) {
  testing_support::ScratchDir dir;
  const std::string target = dir.path("out.txt");
  { std::ofstream(target) << "old\n"; }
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
  // The mask can be read only by setting it, so it is set to 0 and put back at once.
  mode_t mask = umask(0);
  umask(mask);
  // With a mask of 022 this is 0644: the replaced file is no more private than an ordinary new
  // one.
  EXPECT_EQ(st.st_mode & 0777, 0666 & ~mask);

  EXPECT_EQ(dir.entries(), 1) << "a temporary was left behind";
}

TEST(FilesOutput, AReplacedFileKeepsItsModeAndALongNameHasRoom) {
  testing_support::ScratchDir dir;
  const std::string kept = dir.path("private");
  { std::ofstream(kept) << "old\n"; }
  ASSERT_EQ(chmod(kept.c_str(), 0600), 0);
  // Names up to the longest a directory takes: the temporary beside them
  // must not be longer.
  for (const std::string& target :
       {kept, dir.path(std::string(249, 'n')), dir.path(std::string(NAME_MAX, 'm'))}) {
    files::OutputFile out;
    // Where NAME_MAX is 255, the 249-character name leaves room for six more and the longest for
    // none, so a temporary named by a longer suffix on the target could not be opened.
    ASSERT_TRUE(out.open(target)) << target.size();
    std::fputs("new\n", out.stream());
    ASSERT_TRUE(out.commit()) << target.size();
  }
  struct stat st {};
  ASSERT_EQ(stat(kept.c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 0777, 0600u);
  EXPECT_EQ(dir.entries(), 3) << "a temporary was left behind";
}

// A named temporary is removed by a signal that ends the program, and the
// signal still ends it; a dropped name is left alone.
TEST(Temporaries, ASignalRemovesTheNamedOnesAndStillEndsTheProgram) {
  testing_support::ScratchDir dir;
  const std::string named = dir.path(".quorin.abcdef");
  const std::string dropped = dir.path("renamed");
  // The signal has to end a process, so a child takes it and the parent reads how it died.
  pid_t pid = fork();
  ASSERT_GE(pid, 0);
  if (pid == 0) {
    std::ofstream(named) << "half";
    std::ofstream(dropped) << "whole";
    files::temporaries::add(named);
    files::temporaries::drop(files::temporaries::add(dropped));
    files::OutputFile open;  // whichever way its temporary is made
    open.open(dir.path("target"));
    raise(SIGTERM);
    // Reached only if the signal did not end the child; the normal exit then fails WIFSIGNALED
    // below.
    _exit(0);
  }
  int status = 0;
  ASSERT_EQ(waitpid(pid, &status, 0), pid);
  ASSERT_TRUE(WIFSIGNALED(status));
  EXPECT_EQ(WTERMSIG(status), SIGTERM);
  EXPECT_FALSE(dir.exists(".quorin.abcdef"));
  EXPECT_TRUE(dir.exists("renamed"));
  // Only "renamed" is left: the open file was never committed, so there is neither a target nor a
  // named temporary.
  EXPECT_EQ(dir.entries(), 1);
}

TEST(FilesOutput, CommitFailsWhenTargetDirectoryIsGone) {
  files::OutputFile out;
  EXPECT_FALSE(out.open("/no/such/dir/out.txt"));
  EXPECT_FALSE(out.commit());
}

}  // namespace
