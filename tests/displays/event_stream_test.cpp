// The event stream over both replays: the same events, one at a time, with
// the clock of a fragment header already set when the header comes; and a
// clock that moves in the middle of a read-ahead batch is refused. Runs
// taken out of a batch at once give the same events.
#include "displays/event_stream.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "support/scratch_dir.h"

namespace displays {
namespace {

using testing_support::ScratchDir;

// Every event of the series; with run > 0, after each next() up to run more
// of its batch taken at once (rest and advance).
std::vector<std::string> stream_all(const ScratchDir& dir, bool batched, std::size_t run = 0) {
  EventStream stream(batched);
  EXPECT_TRUE(stream.open(dir.path(), "break.1"));
  std::vector<std::string> out;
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

TEST(EventStream, RefusesToMoveTheClockInsideABatch) {
  ScratchDir dir;
  dir.write("break.1", "0 b 80\n");
  std::string many;
  for (int i = 0; i < 50; ++i) {
    many += "1 b\n";
  }
  dir.write("break.2", many);
  EventStream stream(true);
  ASSERT_TRUE(stream.open(dir.path(), "break.1"));
  ASSERT_EQ(stream.next(), rundata::Step::kEvent);  // break.1, read in order
  EXPECT_TRUE(stream.set_clock(100, 0));
  ASSERT_EQ(stream.next(), rundata::Step::kEvent);  // the first of break.2's batch
  EXPECT_EQ(stream.event().ctime, 100u);
  EXPECT_FALSE(stream.set_clock(200, 0));
  EXPECT_TRUE(stream.set_clock(stream.event().ctime, stream.event().time));
  stream.close();
}

}  // namespace
}  // namespace displays
