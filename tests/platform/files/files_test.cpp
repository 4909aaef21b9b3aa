/*
 * Checks how paths are resolved, how outputs are replaced or discarded and how temporaries are
 * cleaned up, by working on real files, links, pipes and signals. Several tests end by counting
 * the entries of a ScratchDir, so a stray temporary shows as one entry too many. The working
 * directory is shared by the whole process, so the test that changes it puts it back. The
 * destination test builds one tree of links and then checks classification, writing and removal on
 * it in that order, because removal deletes a file the earlier checks need.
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

#include "platform/files/destination.h"
#include "platform/files/output_file.h"
#include "platform/files/paths.h"
#include "platform/files/temporaries.h"
#include "support/scratch_dir.h"

namespace {

// Gives an empty string when getcwd fails, as it does on Linux once the working directory has been
// removed.
std::string cwd() {
  char buf[PATH_MAX];
  return getcwd(buf, sizeof buf) ? buf : "";
}

TEST(FilesResolve, MapsDriveAndBackslashes) {
  // The drive cases expect paths under the current directory, so the start directory is recorded
  // right before cwd() reads it, with no chdir between the two.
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
  // join takes its directory in the drive form too, and series_file appends the number without
  // padding.
  EXPECT_EQ(files::join("c:\\ovrana\\rd", "break.1"), here + "/ovrana/rd/break.1");
  EXPECT_EQ(files::series_file("/r", "break", 12), "/r/break.12");
}

TEST(FilesDirectory, LeavesWorkingDirectoryAlone) {
  const std::string here = cwd();
  EXPECT_TRUE(files::directory_exists("/tmp"));
  EXPECT_EQ(cwd(), here);
  EXPECT_FALSE(files::directory_exists("/no/such/dir/here"));
  // /dev/null exists but is not a directory, so existence alone must not be enough.
  EXPECT_FALSE(files::directory_exists("/dev/null"));
  EXPECT_FALSE(files::directory_exists(""));
  EXPECT_EQ(cwd(), here);
}

// A working directory that was removed does not hide an absolute path.
TEST(FilesDirectory, AnAbsolutePathIsFoundFromADeletedWorkingDirectory) {
  const std::string here = cwd();
  std::string gone;
  {
    // Leaving this block destroys dir while the process is still inside it, which is what makes
    // the working directory a deleted one.
    testing_support::ScratchDir dir;
    gone = dir.path();
    ASSERT_EQ(chdir(gone.c_str()), 0);
  }
  EXPECT_TRUE(files::directory_exists("/tmp"));
  // here was saved as an absolute path before the move, so it still leads back; later tests call
  // cwd() and need a directory that exists.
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
  // Opened afresh, because in was opened before the commit and has already read past its first
  // line.
  std::ifstream in2(target);
  std::getline(in2, line);
  EXPECT_EQ(line, "new");
  struct stat st {};
  ASSERT_EQ(stat(target.c_str(), &st), 0);
  // umask can only be read by setting it, so it is cleared and put back at once. With a mask of
  // 022 the mode expected below is 0644.
  mode_t mask = umask(0);
  umask(mask);
  EXPECT_EQ(st.st_mode & 0777, 0666 & ~mask);

  EXPECT_EQ(dir.entries(), 1) << "a temporary was left behind";
}

TEST(FilesOutput, AReplacedFileKeepsItsModeAndALongNameHasRoom) {
  testing_support::ScratchDir dir;
  const std::string kept = dir.path("private");
  { std::ofstream(kept) << "old\n"; }
  // 0600 differs from the 0644 a new file gets under the common mask of 022, so a replacement that
  // took the default mode would be noticed.
  ASSERT_EQ(chmod(kept.c_str(), 0600), 0);
  // Names up to the longest a directory takes: the temporary beside them
  // must not be longer.
  for (const std::string& target :
       {kept, dir.path(std::string(249, 'n')), dir.path(std::string(NAME_MAX, 'm'))}) {
    // Where NAME_MAX is 255, the 249-character name leaves room for six more characters and the
    // last name for none, so a temporary named by adding a longer suffix to its target could not
    // be created.
    files::OutputFile out;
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
  // The signal has to end a whole process, so a child takes it while the parent survives to look
  // at what is left on disk.
  pid_t pid = fork();
  ASSERT_GE(pid, 0);
  if (pid == 0) {
    std::ofstream(named) << "half";
    std::ofstream(dropped) << "whole";
    files::temporaries::add(named);
    // add returns what drop needs to forget the name again. The file itself stays, as it would
    // after a rename to its final place.
    files::temporaries::drop(files::temporaries::add(dropped));
    files::OutputFile open;  // whichever way its temporary is made
    open.open(dir.path("target"));
    raise(SIGTERM);
    // Reached only if the signal did not end the child. The parent then sees a normal exit and
    // fails at WIFSIGNALED, and _exit keeps the child from running the destructors and the
    // remaining tests.
    _exit(0);
  }
  int status = 0;
  ASSERT_EQ(waitpid(pid, &status, 0), pid);
  ASSERT_TRUE(WIFSIGNALED(status));
  EXPECT_EQ(WTERMSIG(status), SIGTERM);
  EXPECT_FALSE(dir.exists(".quorin.abcdef"));
  EXPECT_TRUE(dir.exists("renamed"));
  // Only "renamed" may remain: the open OutputFile must leave neither a temporary nor a target.
  EXPECT_EQ(dir.entries(), 1);
}

TEST(FilesOutput, CommitFailsWhenTargetDirectoryIsGone) {
  files::OutputFile out;
  EXPECT_FALSE(out.open("/no/such/dir/out.txt"));
  // After a failed open there is nothing to put in place, so commit must report failure too.
  EXPECT_FALSE(out.commit());
}

}  // namespace

TEST(FilesDestination, EachKindOfPathGoesWhereItsRuleSays) {
  testing_support::ScratchDir dir;
  dir.write("plain", "x");
  std::filesystem::create_directory(dir.path("sub"));
  // A link's text is relative to the directory holding the link. chain leads to sub/up, whose
  // "../plain" starts from sub, hence the expected "sub/../plain", which is joined but not
  // shortened. dangling names a file that is never created.
  std::filesystem::create_symlink("sub/plain2", dir.path("dangling"));
  std::filesystem::create_symlink("../plain", dir.path("sub/up"));
  std::filesystem::create_symlink("sub/up", dir.path("chain"));
  std::filesystem::create_symlink("loop2", dir.path("loop1"));
  std::filesystem::create_symlink("loop1", dir.path("loop2"));
  ASSERT_EQ(mkfifo(dir.path("fifo").c_str(), 0600), 0);
  std::filesystem::create_symlink("fifo", dir.path("to_fifo"));
  int p[2];
  ASSERT_EQ(pipe(p), 0);
  // On Linux this path names the process's own descriptor, here the write end of the pipe, so the
  // output should go to that number rather than to a path.
  const std::string own = "/proc/self/fd/" + std::to_string(p[1]);
  std::filesystem::create_symlink(own, dir.path("to_own"));
  using files::DestinationKind;
  const struct {
    std::string path;
    DestinationKind kind;
    std::string goes_to;  // the path replaced or opened
    int descriptor;
  } cases[] = {
      {dir.path("plain"), DestinationKind::kReplace, dir.path("plain"), -1},
      {dir.path("new"), DestinationKind::kReplace, dir.path("new"), -1},
      {dir.path("dangling"), DestinationKind::kReplace, dir.path("sub/plain2"), -1},
      {dir.path("chain"), DestinationKind::kReplace, dir.path("sub/../plain"), -1},
      {dir.path("fifo"), DestinationKind::kStraight, dir.path("fifo"), -1},
      {dir.path("to_fifo"), DestinationKind::kStraight, dir.path("fifo"), -1},
      {dir.path("sub"), DestinationKind::kStraight, dir.path("sub"), -1},
      {"-", DestinationKind::kDescriptor, "", 1},
      {"/dev/stdout", DestinationKind::kDescriptor, "", 1},
      {own, DestinationKind::kDescriptor, "", p[1]},
      {dir.path("to_own"), DestinationKind::kDescriptor, "", p[1]},
  };
  for (const auto& c : cases) {
    std::optional<files::Destination> d = files::output_destination(c.path);
    // ASSERT rather than EXPECT, since the lines below dereference the optional.
    ASSERT_TRUE(d.has_value()) << c.path;
    EXPECT_EQ(d->kind, c.kind) << c.path;
    EXPECT_EQ(d->path, c.goes_to) << c.path;
    EXPECT_EQ(d->descriptor, c.descriptor) << c.path;
  }
  EXPECT_FALSE(files::output_destination(dir.path("loop1")).has_value());
  files::OutputFile loop;
  EXPECT_FALSE(loop.open(dir.path("loop1")));

  // One file under two names is one output; two new names are two.
  EXPECT_TRUE(files::same_output(dir.path("chain"), dir.path("plain")));
  // Neither name has a file behind it yet, so the two can match only by where they lead.
  EXPECT_TRUE(files::same_output(dir.path("dangling"), dir.path("sub/plain2")));
  EXPECT_TRUE(files::same_output("-", "/dev/stdout"));
  EXPECT_FALSE(files::same_output(dir.path("new"), dir.path("sub/plain2")));
  EXPECT_FALSE(files::same_output(own, "-"));

  // What goes to a descriptor comes out of its pipe, which stays open.
  files::OutputFile out;
  ASSERT_TRUE(out.open(own));
  std::fputs("through", out.stream());
  EXPECT_TRUE(out.commit());
  char buf[16] = {};
  // commit must have flushed the seven bytes by now: the write end is still open, so reading an
  // empty pipe would wait. buf starts zeroed, which ends the string for the comparison below.
  EXPECT_EQ(read(p[0], buf, sizeof buf), 7);
  EXPECT_STREQ(buf, "through");
  // Writing zero bytes adds nothing to the pipe, but gives -1 if the descriptor has been closed.
  EXPECT_EQ(write(p[1], "", 0), 0) << "the descriptor itself was closed";
  close(p[0]);
  close(p[1]);

  // Removing an output removes the file its links lead to, never the links
  // or what is not a regular file.
  EXPECT_TRUE(files::remove_output(dir.path("chain")));
  EXPECT_FALSE(dir.exists("plain"));
  EXPECT_TRUE(std::filesystem::is_symlink(dir.path("chain")));
  // Leaving the fifo in place still counts as success.
  EXPECT_TRUE(files::remove_output(dir.path("to_fifo")));
  EXPECT_TRUE(std::filesystem::is_fifo(dir.path("fifo")));
}
