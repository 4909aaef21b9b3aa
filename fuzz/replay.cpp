// Whole replays of a break-file series: the input is cut into break.1 to
// break.4, then Run Info summarises it, Fragment cuts its first millions and
// Run Info summarises the fragment, which begins with a fragment header. A
// replay that fails must leave no summary behind. Run Info on the series is
// made again with every file read in pieces of a few bytes, and must say
// and write the same.
#include <stdlib.h>
#include <sys/stat.h>

#include <fstream>
#include <sstream>
#include <string>

#include "fuzz_input.h"
#include "rundata/run_summary.h"
#include "summary/analysis.h"

namespace {

bool exists(const std::string& name) {
  struct stat st;
  return stat((fuzz::work_dir() + "/" + name).c_str(), &st) == 0;
}

void check_summary(const summary::Result& r) {
  bool made = exists(rundata::kRunInfoName) || exists(rundata::kRunInfoGName);
  if (r.outcome != summary::Outcome::kDone && made) {
    __builtin_trap();  // a failed replay left a summary that looks complete
  }
  if (r.outcome == summary::Outcome::kDone && !exists(rundata::kRunInfoName)) {
    __builtin_trap();
  }
}

std::string contents(const std::string& name) {
  std::ifstream in(fuzz::work_dir() + "/" + name, std::ios::binary);
  std::ostringstream all;
  all << in.rdbuf();
  return all.str();
}

// What a replay said and wrote.
std::string summarised(const summary::Result& r) {
  return std::to_string(static_cast<int>(r.outcome)) + " " + r.message + "\n" +
         contents(rundata::kRunInfoName) + contents(rundata::kRunInfoGName);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  fuzz::clear_work_dir();
  auto files = fuzz::split_files(data, size, 4);
  for (std::size_t i = 0; i < files.size(); ++i) {
    if (!fuzz::write_file("break." + std::to_string(i + 1), files[i])) {
      return 0;
    }
  }
  const std::string& dir = fuzz::work_dir();
  summary::NoProgress progress;
  int update = static_cast<int>(size % 3);
  const summary::Result whole = summary::govrarun(dir, "break.1", update, progress);
  check_summary(whole);
  const std::string said = summarised(whole);
  fuzz::remove_file(rundata::kRunInfoName);
  fuzz::remove_file(rundata::kRunInfoGName);
  setenv("QUORIN_WHOLE_FILE_BYTES", "7", 1);
  const summary::Result pieces = summary::govrarun(dir, "break.1", update, progress);
  unsetenv("QUORIN_WHOLE_FILE_BYTES");
  if (summarised(pieces) != said) {
    __builtin_trap();  // read in pieces, the series summarised otherwise
  }

  fuzz::remove_file(rundata::kRunInfoName);
  fuzz::remove_file(rundata::kRunInfoGName);
  summary::Result cut = summary::fragmen("break.1", "frag.1", dir, 1, 2, progress);
  if (cut.outcome != summary::Outcome::kDone && exists("frag.1")) {
    __builtin_trap();  // a failed cut left a fragment behind
  }
  if (cut.outcome == summary::Outcome::kDone) {
    check_summary(summary::govrarun(dir, "frag.1", 1, progress));
  }
  return 0;
}
