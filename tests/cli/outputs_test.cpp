// Where the real program's outputs go: never over a file of the run it
// reads (by name, link, hard link or descriptor), never two over one file;
// through links to their targets; straight into FIFOs, descriptors and
// device nodes, which stay what they are. Every node is made here, in a
// scratch directory; the system's own are never written to.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <map>
#include <string>
#include <thread>
#include <vector>

#include "support/run_shell.h"
#include "support/scratch_dir.h"

extern char** environ;

namespace {

namespace fs = std::filesystem;
using testing_support::Ran;
using testing_support::ScratchDir;

// "quorin ARGS" in dir, standard output and error together; args may
// redirect.
Ran quorin(const std::string& dir, const std::string& args) {
  return testing_support::run_shell("cd '" + dir + "' && { timeout 60 '" QUORIN_BINARY "' " + args +
                                    "; } 2>&1");
}

// A demo run with a second break file and its summaries, in dir/ovrana.
void make_run(const ScratchDir& dir) {
  ASSERT_EQ(quorin(dir.path(), "demo . --events 3000").status, 0);
  dir.write("ovrana/rd/break.2", "1 b 80 aaa\n");
  ASSERT_EQ(quorin(dir.path(), "run-info ovrana/rd").status, 0);
}

// Every entry under root as lstat sees it, with the bytes of files and the
// targets of links, so that any change anywhere shows.
std::map<std::string, std::string> snapshot(const std::string& root) {
  std::map<std::string, std::string> out;
  for (const auto& e : fs::recursive_directory_iterator(root)) {
    const std::string p = e.path().string();
    struct stat st {};
    lstat(p.c_str(), &st);
    std::string what = std::to_string(st.st_mode) + ":" + std::to_string(st.st_ino) + ":";
    if (S_ISLNK(st.st_mode)) {
      what += fs::read_symlink(p).string();
    } else if (S_ISREG(st.st_mode)) {
      what += testing_support::read_file(p);
    }
    out[p.substr(root.size())] = what;
  }
  return out;
}

TEST(OutputsOverTheRun, AreRefusedBeforeAnythingIsReadAndTheRunIsUntouched) {
  ScratchDir dir;
  make_run(dir);
  fs::create_symlink("ovrana/rd/break.2", dir.path("gif.lnk"));
  fs::create_symlink("gif.lnk", dir.path("chain.lnk"));
  fs::create_hard_link(dir.path("ovrana/rd/run_info"), dir.path("hard.tsv"));
  fs::create_symlink("ovrana/rd/run_info.g", dir.path("g.tsv"));
  fs::create_directory(dir.path("small"));
  dir.write("small/break.1", "0 b 80 aaa\n");
  fs::create_symlink("break.1", dir.path("small/run_info"));
  fs::create_directory(dir.path("twin"));
  dir.write("twin/break.1", "0 b 80 aaa\n");
  fs::create_symlink("run_info", dir.path("twin/run_info.g"));
  fs::create_symlink("ovrana/rd/break.1", dir.path("image.gif"));
  fs::create_symlink("new.gif", dir.path("dangling.lnk"));
  dir.write("stop.keys", "B <C-Enter> <Esc> <wait> g <Esc> <Esc> Q\n");
  const std::map<std::string, std::string> before = snapshot(dir.path());

  const struct {
    const char* args;
    int status;
    const char* message;
  } cases[] = {
      {"bars --gif ovrana/rd/break.2 ovrana/rd", 1,
       "quorin bars: --gif ovrana/rd/break.2 is a file of the run\n"},
      {"summary --output ovrana/rd/run_info ovrana/rd", 1,
       "quorin summary: --output ovrana/rd/run_info is a file of the run\n"},
      {"diversity --gif ovrana/rd/divdat.1 ovrana/rd", 1,
       "quorin diversity: --gif ovrana/rd/divdat.1 is a file of the run\n"},
      {"counts --output ovrana/rd/break.1 ovrana/rd", 1,
       "quorin counts: --output ovrana/rd/break.1 is a file of the run\n"},
      // Through a link, a chain of links, a hard link, a directory spelled
      // another way.
      {"bars --gif gif.lnk ovrana/rd", 1, "quorin bars: --gif gif.lnk is a file of the run\n"},
      {"trace --gif t.gif --animate chain.lnk ovrana/rd", 1,
       "quorin trace: --animate chain.lnk is a file of the run\n"},
      {"counts --output hard.tsv ovrana/rd", 1,
       "quorin counts: --output hard.tsv is a file of the run\n"},
      {"trace --gif t.gif --data g.tsv ovrana/rd", 1,
       "quorin trace: --data g.tsv is a file of the run\n"},
      {"summary --output ./ovrana/../ovrana/rd/run_info.g ovrana/rd", 1,
       "quorin summary: --output ./ovrana/../ovrana/rd/run_info.g is a file of the run\n"},
      // A name of the run's files that is not there yet would join the run.
      {"bars --gif b.gif --animate ovrana/rd/break.3 ovrana/rd", 1,
       "quorin bars: --animate ovrana/rd/break.3 is a file of the run\n"},
      {"plot abundance --format png --output ovrana/rd/divrange ovrana/rd", 1,
       "quorin plot abundance: --output ovrana/rd/divrange is a file of the run\n"},
      {"template --output ovrana/gb/opcode.map ovrana/gb 0080.gen aaa", 1,
       "quorin template: --output ovrana/gb/opcode.map is a file of the run\n"},
      {"probe --output ovrana/gb/0080.gen ovrana/gb 0080.gen aaa ovrana/gb 0080.gen aaa", 1,
       "quorin probe: --output ovrana/gb/0080.gen is a file of the run\n"},
      {"phylogeny --run ovrana/rd --output ovrana/rd/break.2 ovrana/gb", 1,
       "quorin phylogeny: --output ovrana/rd/break.2 is a file of the run\n"},
      {"lineage --output ovrana/gb/0045.gen ovrana/gb 0080aaa", 1,
       "quorin lineage: --output ovrana/gb/0045.gen is a file of the run\n"},
      // Standard output that the shell opened on a file of the run.
      {"counts ovrana/rd >>ovrana/rd/break.1", 1,
       "quorin counts: standard output is a file of the run\n"},
      // Run Info and Fragment keep the form's words.
      {"run-info --input run_info ovrana/rd", 1,
       "quorin run-info: output file is a file of the input series\n"},
      {"run-info small", 1, "quorin run-info: output file is a file of the input series\n"},
      {"run-info twin", 1, "quorin run-info: run_info and run_info.g are one file\n"},
      {"fragment --start 0 --stop 9 --output run_info.g ovrana/rd", 1,
       "quorin fragment: output file is a file of the input series\n"},
      // Two outputs of one command over one file.
      {"bars --gif same.gif --animate ./same.gif ovrana/rd", 2,
       "quorin bars: --animate and --gif must name different files\n"},
      {"bars --gif - --data - ovrana/rd", 2,
       "quorin bars: --gif and --data must name different files\n"},
      {"diversity --gif /dev/stdout --data-out - ovrana/rd", 2,
       "quorin diversity: --gif and --data-out must name different files\n"},
      {"trace --gif new.gif --animate dangling.lnk ovrana/rd", 2,
       "quorin trace: --animate and --gif must name different files\n"},
  };
  for (const auto& c : cases) {
    Ran ran = quorin(dir.path(), c.args);
    EXPECT_EQ(ran.status, c.status) << c.args;
    EXPECT_EQ(ran.output.substr(0, ran.output.find('\n') + 1), c.message) << c.args;
    EXPECT_EQ(snapshot(dir.path()), before) << c.args << ": something was written";
  }
  // The g key of a display does not save over the run either.
  Ran ran = quorin(dir.path(), "--script stop.keys >screen.txt");
  EXPECT_EQ(ran.status, 0) << ran.output;
  fs::remove(dir.path("screen.txt"));
  EXPECT_EQ(snapshot(dir.path()), before) << "g wrote image.gif over break.1";
}

// What a batch command writes when the path is a plain new file: the bytes
// every other kind of destination must get.
std::string written_to_file(const ScratchDir& dir, const std::string& option_and_rest) {
  const std::string name = "reference.tsv";
  fs::remove(dir.path(name));
  std::string args = option_and_rest;
  args.replace(args.find("OUT"), 3, name);
  EXPECT_EQ(quorin(dir.path(), args).status, 0) << args;
  return dir.read(name);
}

// Runs quorin in dir with descriptor fd the write end of a pipe and
// returns what came through it.
std::string through_descriptor(const std::string& dir,
                               const std::vector<std::string>& args,
                               int fd,
                               int& status) {
  int p[2];
  EXPECT_EQ(pipe(p), 0);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, p[1], fd);
  posix_spawn_file_actions_addclose(&actions, p[0]);
  posix_spawn_file_actions_addchdir_np(&actions, dir.c_str());
  std::vector<char*> argv{const_cast<char*>(QUORIN_BINARY)};
  for (const std::string& a : args) {
    argv.push_back(const_cast<char*>(a.c_str()));
  }
  argv.push_back(nullptr);
  pid_t pid = 0;
  EXPECT_EQ(posix_spawn(&pid, QUORIN_BINARY, &actions, nullptr, argv.data(), environ), 0);
  posix_spawn_file_actions_destroy(&actions);
  close(p[1]);
  std::string bytes;
  char buf[4096];
  for (ssize_t n; (n = read(p[0], buf, sizeof buf)) > 0;) {
    bytes.append(buf, static_cast<std::size_t>(n));
  }
  close(p[0]);
  int wstatus = 0;
  waitpid(pid, &wstatus, 0);
  status = WIFEXITED(wstatus) ? WEXITSTATUS(wstatus) : -1;
  return bytes;
}

// Reads a FIFO to its end on a thread while quorin writes it.
std::string through_fifo(const ScratchDir& dir, const std::string& fifo, const std::string& args) {
  std::string bytes;
  std::thread reader([&] {
    int fd = open(dir.path(fifo).c_str(), O_RDONLY);
    char buf[4096];
    for (ssize_t n; fd >= 0 && (n = read(fd, buf, sizeof buf)) > 0;) {
      bytes.append(buf, static_cast<std::size_t>(n));
    }
    close(fd);
  });
  EXPECT_EQ(quorin(dir.path(), args).status, 0) << args;
  // Should quorin never have opened it, the reader is let go.
  int unblock = open(dir.path(fifo).c_str(), O_WRONLY | O_NONBLOCK);
  if (unblock >= 0) {
    close(unblock);
  }
  reader.join();
  return bytes;
}

TEST(OutputDestinations, EachKindGetsTheWholeOutputAndStaysWhatItWas) {
  ScratchDir dir;
  make_run(dir);
  // OUT stands for the output; a table's format is named by its extension.
  const struct {
    const char* args;
    bool descriptor;  // also into /dev/fd/N, which has no extension
  } outputs[] = {
      {"counts --output OUT ovrana/rd", true},
      {"bars --gif OUT ovrana/rd", true},
      {"bars --gif b.gif --animate OUT ovrana/rd", true},
      {"trace --gif t.gif --data OUT ovrana/rd", false},
      {"diversity --gif OUT ovrana/rd", true},
      {"plot bars --format svg --output OUT ovrana/rd", true},
  };
  ASSERT_EQ(mkfifo(dir.path("out.fifo.tsv").c_str(), 0600), 0);
  fs::create_directory(dir.path("sub"));
  for (const auto& o : outputs) {
    const std::string args = o.args;
    const std::string reference = written_to_file(dir, args);
    ASSERT_FALSE(reference.empty()) << args;
    auto with = [&](const std::string& out) {
      std::string a = args;
      a.replace(a.find("OUT"), 3, out);
      return a;
    };

    // A chain of links: the last target is replaced, the links stay.
    dir.write("sub/real", "old");
    fs::create_symlink("sub/real", dir.path("l2.tsv"));
    fs::create_symlink("l2.tsv", dir.path("l1.tsv"));
    ASSERT_EQ(quorin(dir.path(), with("l1.tsv")).status, 0) << args;
    EXPECT_EQ(dir.read("sub/real"), reference) << args;
    EXPECT_TRUE(fs::is_symlink(dir.path("l1.tsv")) && fs::is_symlink(dir.path("l2.tsv"))) << args;

    // A dangling link: its target is made.
    fs::create_symlink("sub/made", dir.path("dangling.tsv"));
    ASSERT_EQ(quorin(dir.path(), with("dangling.tsv")).status, 0) << args;
    EXPECT_EQ(dir.read("sub/made"), reference) << args;
    EXPECT_TRUE(fs::is_symlink(dir.path("dangling.tsv"))) << args;

    // A FIFO is written into, and stays a FIFO.
    EXPECT_EQ(through_fifo(dir, "out.fifo.tsv", with("out.fifo.tsv")), reference) << args;
    EXPECT_TRUE(fs::is_fifo(dir.path("out.fifo.tsv"))) << args;

    // "-" is standard output.
    Ran ran = quorin(dir.path(), with("-"));
    EXPECT_EQ(ran.status, 0) << args;
    EXPECT_EQ(ran.output, reference) << args;

    // /dev/fd/N of a pipe the caller opened.
    if (o.descriptor) {
      std::vector<std::string> argv;
      const std::string a = with("/dev/fd/5");
      for (std::size_t from = 0, to; from < a.size(); from = to + 1) {
        to = std::min(a.find(' ', from), a.size());
        argv.push_back(a.substr(from, to - from));
      }
      int status = -1;
      EXPECT_EQ(through_descriptor(dir.path(), argv, 5, status), reference) << args;
      EXPECT_EQ(status, 0) << args;
    }

    fs::remove(dir.path("l1.tsv"));
    fs::remove(dir.path("l2.tsv"));
    fs::remove(dir.path("dangling.tsv"));
    fs::remove(dir.path("sub/made"));
  }
  for (const auto& e : fs::directory_iterator(dir.path("sub"))) {
    EXPECT_EQ(e.path().filename(), "real") << "left behind";
  }
}

TEST(OutputDestinations, PlotToStandardOutputNeedsItsFormat) {
  ScratchDir dir;
  Ran ran = quorin(dir.path(), "plot bars --output - .");
  EXPECT_EQ(ran.status, 2);
  EXPECT_EQ(ran.output.substr(0, ran.output.find('\n')),
            "quorin plot bars: --output must end in .png, .svg or .pdf, or --format name one");
}

// As root, device nodes made here with mknod (the numbers of the null and
// the full device) take every output option and stay device nodes; a write
// that fails on one is a failure.
TEST(OutputDestinations, ADeviceNodeStaysADeviceAfterEveryOutputOption) {
  if (geteuid() != 0) {
    GTEST_SKIP() << "mknod needs root";
  }
  ScratchDir dir;
  make_run(dir);
  fs::create_directory(dir.path("devrun"));
  dir.write("devrun/break.1", "0 b 80 aaa\n1 b 80 aaa\n");
  const dev_t null_dev = makedev(1, 3);
  const dev_t full_dev = makedev(1, 7);
  const char* nodes[] = {
      "null",     "null.tsv", "ovrana/rd/frag.null", "devrun/run_info", "devrun/run_info.g",
      "image.gif"};
  for (const char* node : nodes) {
    ASSERT_EQ(mknod(dir.path(node).c_str(), S_IFCHR | 0666, null_dev), 0) << node;
  }
  ASSERT_EQ(mknod(dir.path("full").c_str(), S_IFCHR | 0666, full_dev), 0);
  dir.write("stop.keys", "B <C-Enter> <Esc> <wait> g <Esc> <Esc> Q\n");

  const char* commands[] = {
      "counts --output null ovrana/rd",
      "summary --output null ovrana/rd",
      "template --output null ovrana/gb 0080.gen aaa",
      "probe --output null ovrana/gb 0080.gen aaa ovrana/gb 0080.gen aaa",
      "bars --gif null ovrana/rd",
      "bars --gif b.gif --animate null ovrana/rd",
      "bars --gif b.gif --data null.tsv ovrana/rd",
      "trace --gif null --animate t.gif --data null.tsv ovrana/rd",
      "diversity --gif null --data-out null.tsv ovrana/rd",
      "gfx-test --gif null",
      "plot trace --format pdf --output null ovrana/rd",
      "fragment --start 0 --stop 9 --output frag.null ovrana/rd",
      "run-info devrun",
      "--script stop.keys >screen.txt",
  };
  for (const char* args : commands) {
    Ran ran = quorin(dir.path(), args);
    EXPECT_EQ(ran.status, 0) << args << ": " << ran.output;
    for (const char* node : nodes) {
      struct stat st {};
      ASSERT_EQ(lstat(dir.path(node).c_str(), &st), 0) << node << " after " << args;
      EXPECT_TRUE(S_ISCHR(st.st_mode) && st.st_rdev == null_dev) << node << " after " << args;
    }
  }
  // A device that refuses the bytes: the command fails and says so.
  for (const char* args : {"counts --output full ovrana/rd", "bars --gif full ovrana/rd"}) {
    Ran ran = quorin(dir.path(), args);
    EXPECT_EQ(ran.status, 1) << args;
    EXPECT_EQ(ran.output.substr(0, ran.output.find(':', 7)),
              std::string("quorin ") + std::string(args).substr(0, std::string(args).find(' ')))
        << ran.output;
    EXPECT_NE(ran.output.find("cannot write full"), std::string::npos) << ran.output;
    struct stat st {};
    ASSERT_EQ(lstat(dir.path("full").c_str(), &st), 0);
    EXPECT_TRUE(S_ISCHR(st.st_mode) && st.st_rdev == full_dev) << args;
  }
}

}  // namespace
