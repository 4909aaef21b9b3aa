// Break files too large to be read whole, through the real program: with
// the limit lowered (QUORIN_WHOLE_FILE_BYTES) a run of one large file,
// plain or compressed, read in pieces on every CPU and on one, summarises
// as the same events split over many small files; a bad line and a fragment
// header inside a large file are met as in a file read whole.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/run_shell.h"
#include "support/scratch_dir.h"

namespace {

using testing_support::Ran;
using testing_support::run_shell;
using testing_support::ScratchDir;

// Pieces of 4 KiB: a file of the demo's 50000 events takes some 85.
constexpr const char* kLowLimit = "QUORIN_WHOLE_FILE_BYTES=4096";

// run-info on dir with --update 7 (windows of many blocks), under env and
// taskset pin when given; the status, then stderr.
Ran run_info(const std::string& dir, const std::string& env = "", const std::string& pin = "") {
  return run_shell("cd '" + dir + "' && " + env + " " + (pin.empty() ? "" : "taskset -c " + pin) +
                   " '" QUORIN_BINARY "' run-info --quiet --update 7 . 2>&1 >/dev/null");
}

// A demo run of 50000 events (86 million instructions) in demo: its one
// break file is run/ovrana/rd/break.1.
std::string demo_events(const ScratchDir& demo) {
  EXPECT_EQ(
      run_shell("'" QUORIN_BINARY "' demo '" + demo.path("run") + "' --events 50000 >/dev/null")
          .status,
      0);
  return demo.read("run/ovrana/rd/break.1");
}

// The run's events from `start` to `stop` millions, cut by quorin fragment:
// from a start past 0, a fragment header and the events after it.
std::string fragment(const ScratchDir& demo, int start, int stop) {
  EXPECT_EQ(run_shell("'" QUORIN_BINARY "' fragment --quiet --output cut --start " +
                      std::to_string(start) + " --stop " + std::to_string(stop) + " '" +
                      demo.path("run/ovrana/rd") + "' >/dev/null")
                .status,
            0);
  return demo.read("run/ovrana/rd/cut");
}

// text cut at line ends into files of about `bytes` each.
std::vector<std::string> split_lines(const std::string& text, std::size_t bytes) {
  std::vector<std::string> files;
  for (std::size_t at = 0; at < text.size();) {
    std::size_t end = text.find('\n', std::min(at + bytes, text.size() - 1));
    end = end == std::string::npos ? text.size() : end + 1;
    files.push_back(text.substr(at, end - at));
    at = end;
  }
  return files;
}

std::string summaries(const ScratchDir& run) {
  return run.read("run_info") + "--- run_info.g ---\n" + run.read("run_info.g");
}

TEST(LargeFiles, OneLargeFileSummarisesAsTheSameEventsInManySmallOnes) {
  ScratchDir demo;
  const std::string events = demo_events(demo);
  ASSERT_GT(events.size(), 300000u);
  ScratchDir many;
  const std::vector<std::string> files = split_lines(events, 3000);
  for (std::size_t i = 0; i < files.size(); ++i) {
    many.write("break." + std::to_string(i + 1), files[i]);
  }
  ASSERT_EQ(run_info(many.path()).output, "");
  const std::string want = summaries(many);

  ScratchDir plain;
  plain.write("break.1", events);
  ScratchDir packed;
  packed.write("text", events);
  ASSERT_EQ(run_shell("cd '" + packed.path() + "' && gzip -n text && mv text.gz break.1.gz").status,
            0);
  for (const ScratchDir* run : {&plain, &packed}) {
    for (const char* pin : {"", "0"}) {
      const std::string what = run->exists("break.1") ? "plain" : "compressed";
      EXPECT_EQ(run_info(run->path(), kLowLimit, pin).output, "") << what << " on " << pin;
      EXPECT_EQ(summaries(*run), want) << what << (*pin ? " on one CPU" : " on every CPU");
    }
  }
}

// A large file with something inside it that the pieces cannot decode:
// run-info says and writes what it does when the file is read whole.
TEST(LargeFiles, ABadLineOrAHeaderInsideALargeFileIsMetAsInAWholeOne) {
  ScratchDir demo;
  const std::string events = demo_events(demo);
  // Cut after its 30000th line, in the middle of the file.
  std::size_t cut = 0;
  for (int line = 0; line < 30000; ++line) {
    cut = events.find('\n', cut) + 1;
  }
  const std::string before = events.substr(0, cut);
  const std::string after = events.substr(cut);
  const struct Case {
    const char* what;
    std::string text;
    std::string said;  // stderr of run-info
  } cases[] = {
      {"a bad line", before + "3 q!\n" + after, "quorin run-info: bad line 30001 in break.1\n"},
      {"a header cut short",
       before + "num_sp = 2  ctime = 900  time = 5\n0080aaa 3\n0045aab\n" + after,
       "quorin run-info: bad line 30003 in break.1\n"},
      // The run to 39 millions, then a fragment of it from 40 on: the same
      // events, a header between them.
      {"a fragment header", fragment(demo, 0, 39) + fragment(demo, 40, 90), ""},
  };
  for (const Case& c : cases) {
    ScratchDir whole;
    ScratchDir pieces;
    const std::string& text = c.text;
    whole.write("break.1", text);
    pieces.write("break.1", text);
    const Ran read_whole = run_info(whole.path());
    EXPECT_EQ(read_whole.output, c.said) << c.what;
    for (const char* pin : {"", "0"}) {
      const Ran in_pieces = run_info(pieces.path(), kLowLimit, pin);
      EXPECT_EQ(in_pieces.output, c.said) << c.what << " on " << pin;
      EXPECT_EQ(in_pieces.status, read_whole.status) << c.what;
      EXPECT_EQ(pieces.exists("run_info"), whole.exists("run_info")) << c.what;
      if (whole.exists("run_info")) {
        EXPECT_EQ(summaries(pieces), summaries(whole)) << c.what;
      }
    }
  }
}

}  // namespace
