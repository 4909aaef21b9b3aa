// Runs the real program with an argument vector (any bytes, no shell) and
// keeps its exit status, or the signal that ended it, and its standard
// error; standard output goes to a file of its own scratch directory.
#pragma once

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <string>
#include <vector>

#include "support/scratch_dir.h"
#include "support/test_support.h"

namespace testing_support {

struct ProgramRun {
  int status = -1;  // the exit status, or minus the signal that ended it
  std::string err;  // standard error
  std::string out;  // standard output
};

// Starts the program with args, its standard output and error going to the
// files out and err; the child's pid.
inline pid_t start_quorin(const std::vector<std::string>& args,
                          const std::string& out,
                          const std::string& err) {
  pid_t pid = fork();
  if (pid == 0) {
    dup2(open(out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600), STDOUT_FILENO);
    dup2(open(err.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600), STDERR_FILENO);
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

inline ProgramRun run_quorin(const std::vector<std::string>& args) {
  ScratchDir captures;
  const std::string out = captures.path("stdout"), err = captures.path("stderr");
  const pid_t pid = start_quorin(args, out, err);
  int status = 0;
  waitpid(pid, &status, 0);
  ProgramRun ran;
  ran.status = WIFEXITED(status) ? WEXITSTATUS(status) : -WTERMSIG(status);
  ran.err = read_file(err);
  ran.out = read_file(out);
  return ran;
}

}  // namespace testing_support
