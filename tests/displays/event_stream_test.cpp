// The event stream over both replays: the same events, one at a time, with
// the clock of a fragment header already set when the header comes; a clock
// set in the middle of a read-ahead batch moves the events after it as the
// plain replay counts them. Runs taken out of a batch at once give the same
// events.
#include "displays/event_stream.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "support/scratch_dir.h"

namespace displays {
namespace {

using testing_support::ScratchDir;

// A clock set after the event of this index among those handed out, as a
// block change sets it.
struct ClockSet {
  std::size_t after = 0;
  std::uint32_t ctime = 0;
  std::uint32_t time = 0;
};

// Every event of the series; with run > 0, after each next() up to run more
// of its batch taken at once (rest and advance); with clocks, each set
// where it says and the event shown again with the clock it then has.
std::vector<std::string> stream_all(const ScratchDir& dir,
                                    bool batched,
                                    std::size_t run = 0,
                                    const std::vector<ClockSet>& clocks = {}) {
  EventStream stream(batched);
  EXPECT_TRUE(stream.open(dir.path(), "break.1"));
  std::vector<std::string> out;
  std::size_t handed = 0;
  for (;;) {
    rundata::Step step = stream.next();
    if (step == rundata::Step::kEnd) {
      return out;
    }
    if (step == rundata::Step::kHeader) {
      stream.skip_header();
      out.push_back("header");
    }
    auto show = [&out](const rundata::last_out& lo) {
      out.push_back(std::to_string(lo.ctime) + "," + std::to_string(lo.time) + " " + lo.bd);
    };
    show(stream.event());
    for (const ClockSet& c : clocks) {
      if (c.after == handed) {
        stream.set_clock(c.ctime, c.time);
        show(stream.event());
      }
    }
    ++handed;
    std::span<const rundata::last_out> rest =
        stream.rest().first(std::min(run, stream.rest().size()));
    for (const rundata::last_out& lo : rest) {
      show(lo);
    }
    stream.advance(rest.size());
    if (!rest.empty()) {
      EXPECT_EQ(&stream.event(), &rest.back());
    }
  }
}

TEST(EventStream, BothReplaysHandOutTheSameEventsAndHeaderClock) {
  ScratchDir dir;
  dir.write("break.1", "0 b 80\n1 b\n");
  dir.write("break.2", "num_sp = 1  ctime = 7  time = 5\n0080--- 2\n3 d\n");
  std::string many;
  for (int i = 0; i < 50; ++i) {
    many += "1 b\n";
  }
  dir.write("break.3", many);
  std::vector<std::string> plain = stream_all(dir, false);
  ASSERT_GE(plain.size(), 5u);
  EXPECT_EQ(plain[2], "header");
  EXPECT_EQ(plain[3], "7,5 b");  // the header's own clock, before any event after it
  EXPECT_EQ(plain[4], "7,8 d");  // and the next event counts on from it
  EXPECT_EQ(plain.back(), "7,58 b");
  EXPECT_EQ(stream_all(dir, true), plain);
  EXPECT_EQ(stream_all(dir, true, 7), plain);  // runs taken out of the batches
}

// A block change sets the clock wherever its threshold falls, inside a
// batch too: that event and every later one, in its batch and the next
// files, move as the plain replay's record moves them, carries of the
// million and a time above a million included, until a header sets the
// clock again.
TEST(EventStream, AClockSetInsideABatchMovesTheEventsAsThePlainReplayDoes) {
  ScratchDir dir;
  dir.write("break.1", "0 b 80\n");
  std::string many;
  for (int i = 0; i < 50; ++i) {
    many += i % 7 == 3 ? "f423f d\n" : "1 b\n";
  }
  dir.write("break.2", many);
  dir.write("break.3", many + "num_sp = 1  ctime = 7  time = 5\n0080--- 2\n3 d\n" + many);
  const std::vector<ClockSet> clocks = {
      {0, 100, 0},        // before any batch: the record
      {3, 100, 999990},   // inside break.2's batch
      {12, 40, 2000000},  // back in time, above a million
      {75, 900, 17},      // in break.3, before its header
  };
  std::vector<std::string> plain = stream_all(dir, false, 0, clocks);
  ASSERT_GT(plain.size(), 150u);
  EXPECT_EQ(plain[1], "100,0 b");
  EXPECT_EQ(plain[5], "100,999990 b");  // the event takes the clock as given
  EXPECT_EQ(plain[6], "101,999989 d");  // and the next counts on from it, past a million
  EXPECT_EQ(stream_all(dir, true, 0, clocks), plain);
}

}  // namespace
}  // namespace displays
