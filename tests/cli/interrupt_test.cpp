// A signal that ends the program (SIGTERM, SIGINT, SIGHUP) in the middle of
// a command that writes files leaves the directory as it was: the command
// is stopped once it holds its output open, and afterwards no temporary is
// there and the old files are untouched. The exit status still says which
// signal ended it.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "support/scratch_dir.h"
#include "support/test_support.h"

namespace {

namespace fs = std::filesystem;
using testing_support::ScratchDir;

pid_t start(const std::vector<std::string>& args) {
  pid_t pid = fork();
  if (pid == 0) {
    int devnull = open("/dev/null", O_RDWR);
    dup2(devnull, STDIN_FILENO);
    dup2(devnull, STDOUT_FILENO);
    dup2(devnull, STDERR_FILENO);
    std::vector<char*> argv{const_cast<char*>(QUORIN_BINARY)};
    for (const std::string& a : args) {
      argv.push_back(const_cast<char*>(a.c_str()));
    }
    argv.push_back(nullptr);
    execv(QUORIN_BINARY, argv.data());
    _exit(127);
  }
  return pid;
}

// Whether pid holds a file in dir open for writing (its output, named or not).
bool writes_into(pid_t pid, const std::string& dir) {
  std::string proc = "/proc/" + std::to_string(pid);
  std::error_code ec;
  for (const auto& fd : fs::directory_iterator(proc + "/fd", ec)) {
    std::string target = fs::read_symlink(fd.path(), ec).string();
    if (ec || target.rfind(dir + "/", 0) != 0) {
      continue;
    }
    std::ifstream info(proc + "/fdinfo/" + fd.path().filename().string());
    std::string key;
    std::string flags;
    while (info >> key >> flags) {
      if (key == "flags:" && (std::stoul(flags, nullptr, 8) & O_ACCMODE) != O_RDONLY) {
        return true;
      }
    }
  }
  return false;
}

std::set<std::string> names(const std::string& dir) {
  std::set<std::string> out;
  for (const auto& e : fs::directory_iterator(dir)) {
    out.insert(e.path().filename().string());
  }
  return out;
}

// A break file whose replay takes seconds: one genotype born and dying.
void write_long_series(const ScratchDir& dir) {
  std::string text = "0 b 80 aaa\n";
  for (int i = 0; i < 750000; ++i) {
    text += "1 b\n1 d\n";
  }
  dir.write("break.1", text);
}

struct Case {
  const char* what;
  std::vector<std::string> args;  // DIR stands for the run directory
};

TEST(Interrupt, ASignalLeavesNoTemporaryAndTheOldFiles) {
  const Case cases[] = {
      {"run-info", {"run-info", "DIR"}},
      {"fragment", {"fragment", "--start", "0", "--stop", "100", "--output", "frag", "DIR"}},
      {"bars --animate", {"bars", "--animate", "DIR/a.gif", "--gif", "DIR/b.gif", "DIR"}},
  };
  for (const Case& c : cases) {
    for (int sig : {SIGTERM, SIGINT, SIGHUP}) {
      ScratchDir dir;
      dir.write("break.1", "0 b 80 aaa\n");
      std::vector<std::string> args = c.args;
      for (std::string& a : args) {
        if (a.rfind("DIR", 0) == 0) {
          a = dir.path() + a.substr(3);
        }
      }
      pid_t summary = start({"run-info", dir.path()});
      int status = 0;
      ASSERT_EQ(waitpid(summary, &status, 0), summary);
      write_long_series(dir);
      for (const char* old : {"frag", "a.gif", "b.gif"}) {
        dir.write(old, "old\n");
      }
      const std::set<std::string> before = names(dir.path());
      const std::string old_summary = dir.read("run_info");

      pid_t pid = start(args);
      ASSERT_GT(pid, 0);
      bool writing = false;
      for (int i = 0; i < 20000 && !writing; ++i) {
        writing = writes_into(pid, dir.path());
        if (!writing) {
          std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
      }
      kill(pid, sig);
      ASSERT_EQ(waitpid(pid, &status, 0), pid);
      ASSERT_TRUE(writing) << c.what << ": never opened its output";
      ASSERT_TRUE(WIFSIGNALED(status)) << c.what << " " << sig << ": status " << status;
      EXPECT_EQ(WTERMSIG(status), sig) << c.what;
      EXPECT_EQ(names(dir.path()), before) << c.what << " " << sig;
      EXPECT_EQ(dir.read("run_info"), old_summary) << c.what;
      EXPECT_EQ(dir.read("frag"), "old\n") << c.what;
    }
  }
}

// Every entry under dir, hidden ones too, with a hash of a file's bytes.
std::map<std::string, std::size_t> tree(const std::string& dir) {
  std::map<std::string, std::size_t> out;
  for (const auto& e : fs::recursive_directory_iterator(dir)) {
    out[fs::relative(e.path(), dir).string()] =
        e.is_regular_file()
            ? std::hash<std::string>{}(testing_support::read_file(e.path().string()))
            : 0;
  }
  return out;
}

// The second break file of a run being made in a hidden directory under dir.
bool staged_second_file(const std::string& dir) {
  std::error_code ec;
  for (const auto& e : fs::recursive_directory_iterator(dir, ec)) {
    if (e.path().filename() == "break.2" && e.path().string().find("/.") != std::string::npos) {
      return true;
    }
  }
  return false;
}

// A demo run stopped by a signal well into its series leaves nothing of
// itself: no run where there was none, and an old run that --force was to
// replace as it was, byte for byte.
TEST(Interrupt, ADemoRunStoppedBySignalLeavesNoRunAndTheOldOne) {
  for (bool old_run : {false, true}) {
    for (int sig : {SIGINT, SIGTERM}) {
      ScratchDir dir;
      if (old_run) {
        pid_t first = start({"demo", dir.path(), "--events", "3000"});
        int status = 0;
        ASSERT_EQ(waitpid(first, &status, 0), first);
        ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
      }
      const std::map<std::string, std::size_t> before = tree(dir.path());
      pid_t pid = start({"demo", dir.path(), "--events", "100000000", "--force"});
      ASSERT_GT(pid, 0);
      bool under_way = false;
      for (int i = 0; i < 600 && !under_way; ++i) {
        under_way = staged_second_file(dir.path());
        if (!under_way) {
          std::this_thread::sleep_for(std::chrono::milliseconds(50));
        }
      }
      kill(pid, sig);
      int status = 0;
      ASSERT_EQ(waitpid(pid, &status, 0), pid);
      EXPECT_TRUE(under_way) << "the run was never staged";
      ASSERT_TRUE(WIFSIGNALED(status)) << status;
      EXPECT_EQ(WTERMSIG(status), sig);
      EXPECT_EQ(tree(dir.path()), before) << (old_run ? "old run" : "no run") << ", signal " << sig;
    }
  }
}

}  // namespace
