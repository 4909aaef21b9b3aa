// Following a series as it is written, with the writer played by the
// follow's own stop hook: each wait of the reader runs the writer's next
// step, so every interleaving is exact and nothing depends on the clock.
// Lines without their newline wait, also at a file's end; an empty next
// file is one only begun; the run's directory and first file are waited
// for; the lines behind are counted from what is not read yet.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "rundata/follow_replay.h"
#include "rundata/series.h"
#include "support/scratch_dir.h"

namespace rundata {
namespace {

using testing_support::ScratchDir;

void append(const std::string& path, const std::string& text) {
  std::ofstream(path, std::ios::app | std::ios::binary) << text;
}

// The lines a followed series hands out while steps run at its waits, one
// a wait; the follow stops at the wait after the last.
std::vector<std::string> followed(const std::string& dir,
                                  std::vector<std::function<void()>> steps,
                                  double idle = 0) {
  std::size_t next = 0;
  Follow follow({idle, [&] {
                   if (next == steps.size()) {
                     return idle == 0;
                   }
                   steps[next++]();
                   return false;
                 }});
  Series s;
  s.follow(&follow);
  std::vector<std::string> out;
  if (!s.open(dir, "break.1")) {
    return out;
  }
  std::string_view line;
  while (s.next_line(line)) {
    out.emplace_back(line);
  }
  EXPECT_EQ(next, steps.size()) << "the follow ended before the writer did";
  EXPECT_EQ(follow.trouble(), "");
  return out;
}

TEST(FollowedSeries, ALineWithoutItsNewlineWaitsForIt) {
  ScratchDir run;
  run.write("break.1", "0 b 80 aaa\n1 d");
  const std::string one = run.path("break.1"), two = run.path("break.2");
  EXPECT_EQ(followed(run.path(), {[&] { append(one, "\n2 b"); }, [&] { append(one, "\n"); },
                                  [&] { append(two, ""); },  // begun, nothing in it yet
                                  [&] { append(two, "3"); }, [&] { append(two, " b\n"); }}),
            (std::vector<std::string>{"0 b 80 aaa\n", "1 d\n", "2 b\n", "3 b\n"}));
}

TEST(FollowedSeries, AFileWhoseNextHasBegunIsFinishedLastLineAndAll) {
  ScratchDir run;
  run.write("break.1", "0 b 80\n1 d");
  const std::string two = run.path("break.2");
  EXPECT_EQ(followed(run.path(), {[&] { append(two, "0 b 80\n"); }}),
            (std::vector<std::string>{"0 b 80\n", "1 d", "0 b 80\n"}));
}

TEST(FollowedSeries, WaitsForTheRunDirectoryAndItsFirstFile) {
  ScratchDir scratch;
  const std::string dir = scratch.path("run/rd");
  EXPECT_EQ(followed(dir, {[&] { std::filesystem::create_directories(dir); },
                           [&] { append(dir + "/break.1", "0 b 8"); },
                           [&] { append(dir + "/break.1", "0\n"); }}),
            (std::vector<std::string>{"0 b 80\n"}));
}

TEST(FollowedSeries, AtTheIdleTimeTheLastLineIsTakenAsItStands) {
  ScratchDir run;
  run.write("break.1", "0 b 80\n1 d");
  EXPECT_EQ(followed(run.path(), {}, 0.05), (std::vector<std::string>{"0 b 80\n", "1 d"}));
}

TEST(FollowedSeries, ARunThatGoesWrongEndsTheFollowWithWhy) {
  struct Case {
    const char* what;
    std::function<void(const ScratchDir&)> act;
    std::string trouble;
  };
  const Case cases[] = {
      {"truncated", [](const ScratchDir& r) { std::filesystem::resize_file(r.path("break.1"), 3); },
       "break.1 was truncated while it was followed"},
      {"deleted", [](const ScratchDir& r) { std::filesystem::remove(r.path("break.1")); },
       "break.1 was deleted while it was followed"},
      {"skipped", [](const ScratchDir& r) { r.write("break.3", "0 b 80\n"); },
       "break.2 is missing, but break.3 is there"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ScratchDir run;
    run.write("break.1", "0 b 80\n1 d\n");
    bool acted = false;
    Follow follow({0, [&] {
                     if (!acted) {
                       c.act(run);
                       acted = true;
                       return false;
                     }
                     return true;  // a follow that did not see it would stop here
                   }});
    Series s;
    s.follow(&follow);
    ASSERT_TRUE(s.open(run.path(), "break.1"));
    std::vector<std::string> lines;
    std::string_view line;
    while (s.next_line(line)) {
      lines.emplace_back(line);
    }
    EXPECT_EQ(lines, (std::vector<std::string>{"0 b 80\n", "1 d\n"}));
    EXPECT_EQ(follow.trouble(), c.trouble);
  }
}

TEST(FollowReplay, CountsTheLinesWrittenThatItHasNotReached) {
  ScratchDir run;
  std::string text = "0 b 80\n";
  for (int i = 0; i < 999; ++i) {
    text += "1 b\n";
  }
  run.write("break.1", text);
  run.write("break.2", text);
  FollowReplay r({0, [] { return true; }});
  ASSERT_TRUE(r.open(run.path(), "break.1"));
  EXPECT_FALSE(r.started());
  for (int i = 0; i < 500; ++i) {
    ASSERT_EQ(r.next(), Step::kEvent);
  }
  EXPECT_TRUE(r.started());
  // 500 lines of break.1 and break.2's 1000, at the mean length so far.
  EXPECT_NEAR(static_cast<double>(r.lines_behind()), 1500.0, 5.0);
  int events = 500;
  while (r.next() == Step::kEvent) {
    ++events;
  }
  EXPECT_EQ(events, 2000);
  EXPECT_EQ(r.lines_behind(), 0u);
}

}  // namespace
}  // namespace rundata
