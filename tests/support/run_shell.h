// Runs a shell command line and keeps what it writes on standard output
// and its exit status; the tests that drive the real program go through it.
#pragma once

#include <sys/wait.h>

#include <cstdio>
#include <string>

namespace testing_support {

struct Ran {
  int status = -1;     // the exit status; -1 when it did not exit
  std::string output;  // its standard output (add 2>&1 for standard error)
};

inline Ran run_shell(const std::string& command) {
  Ran ran;
  std::FILE* p = popen(command.c_str(), "r");
  if (p == nullptr) {
    return ran;
  }
  char buf[4096];
  for (std::size_t n; (n = std::fread(buf, 1, sizeof buf, p)) > 0;) {
    ran.output.append(buf, n);
  }
  int status = pclose(p);
  ran.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  return ran;
}

}  // namespace testing_support
