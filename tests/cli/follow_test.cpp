// Following a run as it is written, through the real program: a follower
// started before the run exists, beside a live demo or a writer that cuts
// lines anywhere (mid-line, at every file's end), ends with the table that
// counts makes of the finished run; Ctrl-C ends it with status 0; a run
// that goes wrong under it (a file truncated or deleted, a number skipped,
// the directory removed) ends it with a message and the rows so far.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "support/run_quorin.h"
#include "support/scratch_dir.h"
#include "support/test_support.h"

namespace {

namespace fs = std::filesystem;
using testing_support::read_file;
using testing_support::run_quorin;
using testing_support::ScratchDir;
using namespace std::chrono_literals;

// The program started in the background, its standard output and error in
// files of the scratch directory.
struct Background {
  pid_t pid = -1;
  std::string out, err;

  Background(const ScratchDir& scratch,
             const std::string& name,
             const std::vector<std::string>& args)
      : out(scratch.path(name + ".out")), err(scratch.path(name + ".err")) {
    pid = testing_support::start_quorin(args, out, err);
  }
  // The exit status, or minus the signal; -1000 when it did not end within
  // the time, and it is killed.
  int wait(std::chrono::seconds most = 20s) {
    const auto until = std::chrono::steady_clock::now() + most;
    int status = 0;
    while (waitpid(pid, &status, WNOHANG) == 0) {
      if (std::chrono::steady_clock::now() > until) {
        kill(pid, SIGKILL);
        waitpid(pid, &status, 0);
        return -1000;
      }
      std::this_thread::sleep_for(10ms);
    }
    return WIFEXITED(status) ? WEXITSTATUS(status) : -WTERMSIG(status);
  }
};

// counts of the run as it stands.
std::string counts_of(const std::string& rd, const std::vector<std::string>& more = {}) {
  std::vector<std::string> args{"counts"};
  args.insert(args.end(), more.begin(), more.end());
  args.push_back(rd);
  auto ran = run_quorin(args);
  EXPECT_EQ(ran.status, 0) << ran.err;
  return ran.out;
}

TEST(Follow, BesideALiveDemoEndsWithTheCountsOfTheFinishedRun) {
  ScratchDir scratch;
  const std::string rd = scratch.path("run/ovrana/rd");
  // Started before the run's directory exists.
  Background sizes(scratch, "sizes", {"counts", "--follow", "--idle", "1.5", "--every", "20", rd});
  Background labels(scratch, "labels",
                    {"counts", "--follow", "--idle", "1.5", "--genotypes", "--format", "json", rd});
  std::this_thread::sleep_for(200ms);
  auto demo =
      run_quorin({"demo", scratch.path("run"), "--live", "--rate", "400000", "--events", "200000"});
  ASSERT_EQ(demo.status, 0) << demo.err;
  EXPECT_NE(demo.out.find("wrote a live run of 200000 events"), std::string::npos) << demo.out;
  ASSERT_EQ(sizes.wait(), 0) << read_file(sizes.err);
  ASSERT_EQ(labels.wait(), 0) << read_file(labels.err);
  EXPECT_EQ(read_file(sizes.out), counts_of(rd, {"--every", "20"}));
  EXPECT_EQ(read_file(labels.out), counts_of(rd, {"--genotypes", "--format", "json"}));
  EXPECT_TRUE(fs::exists(scratch.path("run/ovrana/rd/divrange")));
  EXPECT_TRUE(fs::exists(scratch.path("run/ovrana/gb/opcode.map")));
}

// Writes the files of a finished series into dir as a simulator would, but
// cut badly: each file in pieces that end in the middle of lines, its last
// line without the newline until a moment later, the next file made empty
// before anything goes into it.
void write_cut(const std::string& from, const std::string& dir, unsigned seed) {
  std::mt19937 rng(seed);
  fs::create_directories(dir);
  for (int n = 1; fs::exists(from + "/break." + std::to_string(n)); ++n) {
    const std::string text = read_file(from + "/break." + std::to_string(n));
    const std::string path = dir + "/break." + std::to_string(n);
    int fd = open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    ASSERT_GE(fd, 0);
    std::this_thread::sleep_for(20ms);
    std::size_t at = 0;
    const std::size_t last = text.size() - 1;  // the final newline waits
    while (at < last) {
      std::size_t piece = std::min<std::size_t>(last - at, 1 + rng() % 40000);
      ASSERT_EQ(write(fd, text.data() + at, piece), static_cast<ssize_t>(piece));
      at += piece;
      if (rng() % 4 == 0) {
        std::this_thread::sleep_for(2ms);
      }
    }
    std::this_thread::sleep_for(30ms);
    ASSERT_EQ(write(fd, text.data() + last, 1), 1);
    close(fd);
  }
}

TEST(Follow, TakesOnlyWholeLinesWhereverTheWriterCutsThem) {
  ScratchDir scratch;
  ASSERT_EQ(run_quorin({"demo", scratch.path("done"), "--events", "120000"}).status, 0);
  const std::string done = scratch.path("done/ovrana/rd");
  const std::string rd = scratch.path("cut/rd");
  Background follower(scratch, "cut", {"counts", "--follow", "--idle", "1", "--every", "10", rd});
  std::this_thread::sleep_for(150ms);
  write_cut(done, rd, 7);
  ASSERT_EQ(follower.wait(), 0) << read_file(follower.err);
  EXPECT_EQ(read_file(follower.out), counts_of(done, {"--every", "10"}));
}

TEST(Follow, CtrlCEndsWithStatusZeroAndEveryRow) {
  ScratchDir scratch;
  ASSERT_EQ(run_quorin({"demo", scratch.path("run"), "--events", "30000"}).status, 0);
  const std::string rd = scratch.path("run/ovrana/rd");
  Background follower(scratch, "int", {"counts", "--follow", "--every", "5", rd});
  // Caught up once the windows before the last are out and no more come.
  std::uintmax_t seen = 0;
  for (int i = 0; i < 200; ++i) {
    std::this_thread::sleep_for(100ms);
    std::uintmax_t now = fs::file_size(follower.out);
    if (now > 0 && now == seen) {
      break;
    }
    seen = now;
  }
  kill(follower.pid, SIGINT);
  ASSERT_EQ(follower.wait(), 0) << read_file(follower.err);
  EXPECT_EQ(read_file(follower.out), counts_of(rd, {"--every", "5"}));
}

// What the run goes through while it is followed, and what the follower
// must say.
struct Trouble {
  const char* what;
  std::function<void(const std::string& rd)> act;
  const char* message;
};

TEST(Follow, ARunThatGoesWrongEndsWithAMessageAndTheRowsSoFar) {
  const Trouble troubles[] = {
      {"truncated", [](const std::string& rd) { fs::resize_file(rd + "/break.2", 10); },
       "break.2 was truncated while it was followed"},
      {"deleted", [](const std::string& rd) { fs::remove(rd + "/break.2"); },
       "break.2 was deleted while it was followed"},
      {"skipped", [](const std::string& rd) { fs::copy_file(rd + "/break.1", rd + "/break.4"); },
       "break.3 is missing, but break.4 is there"},
      {"removed",
       [](const std::string& rd) {
         fs::rename(rd, rd + ".gone");
         fs::remove_all(rd + ".gone");
       },
       "was removed while it was followed"},
  };
  for (const Trouble& t : troubles) {
    SCOPED_TRACE(t.what);
    ScratchDir scratch;
    ASSERT_EQ(run_quorin({"demo", scratch.path("run"), "--events", "100000"}).status, 0);
    const std::string rd = scratch.path("run/ovrana/rd");
    ASSERT_TRUE(fs::exists(rd + "/break.2"));
    ASSERT_FALSE(fs::exists(rd + "/break.3"));
    Background follower(scratch, t.what, {"counts", "--follow", "--every", "5", rd});
    std::this_thread::sleep_for(600ms);
    t.act(rd);
    EXPECT_EQ(follower.wait(), 1);
    EXPECT_NE(read_file(follower.err).find(t.message), std::string::npos)
        << read_file(follower.err);
    // The rows so far, the whole run's block last among them.
    const std::string table = read_file(follower.out);
    EXPECT_NE(table.find("\t0\t"), std::string::npos) << table.substr(0, 200);
  }
}

}  // namespace

namespace {

// Each kind that follows, beside a live demo: the Muller figure reads the
// genebank the demo rewrites every second, which is not there when the
// follower starts.
TEST(Follow, AFollowedFigureIsWrittenAsTheRunGrowsAndEndsAsTheFinishedRunsFigure) {
  for (const std::string kind : {"abundance", "muller"}) {
    SCOPED_TRACE(kind);
    ScratchDir scratch;
    const std::string rd = scratch.path("run/ovrana/rd");
    const std::string live = scratch.path("live.png");
    std::vector<std::string> kind_args{"plot", kind};
    if (kind == "muller") {
      kind_args.insert(kind_args.end(), {"--genebank", scratch.path("run/ovrana/gb")});
    }
    auto with = [&](std::vector<std::string> more) {
      more.insert(more.begin(), kind_args.begin(), kind_args.end());
      more.push_back(rd);
      return more;
    };
    Background plot(scratch, "plot",
                    with({"--follow", "--idle", "1.5", "--redraw", "0.2", "--output", live}));
    Background demo(
        scratch, "demo",
        {"demo", scratch.path("run"), "--live", "--rate", "150000", "--events", "300000"});
    // Written before the run ends: the demo takes two seconds.
    bool early = false;
    for (int i = 0; i < 100 && !early; ++i) {
      std::this_thread::sleep_for(20ms);
      early = fs::exists(live) && kill(demo.pid, 0) == 0;
    }
    EXPECT_TRUE(early) << "no figure while the run was written";
    ASSERT_EQ(demo.wait(), 0) << read_file(demo.err);
    ASSERT_EQ(plot.wait(), 0) << read_file(plot.err);
    const std::string finished = scratch.path("finished.png");
    auto ran = run_quorin(with({"--output", finished}));
    ASSERT_EQ(ran.status, 0) << ran.err;
    EXPECT_EQ(read_file(live), read_file(finished));
  }
}

}  // namespace

namespace {

TEST(Follow, CtrlCStopsALiveDemoLeavingAValidRun) {
  ScratchDir scratch;
  Background demo(
      scratch, "demo",
      {"demo", scratch.path("run"), "--live", "--rate", "50000", "--events", "10000000"});
  const std::string rd = scratch.path("run/ovrana/rd");
  for (int i = 0; i < 200 && !fs::exists(rd + "/break.2"); ++i) {
    std::this_thread::sleep_for(20ms);
  }
  kill(demo.pid, SIGINT);
  ASSERT_EQ(demo.wait(), 0) << read_file(demo.err);
  EXPECT_NE(read_file(demo.out).find("stopped, leaving a run of"), std::string::npos)
      << read_file(demo.out);
  // Every line whole, the small files written: the run replays and plots.
  auto info = run_quorin({"run-info", rd});
  EXPECT_EQ(info.status, 0) << info.err;
  EXPECT_TRUE(fs::exists(rd + "/divrange"));
  EXPECT_TRUE(fs::exists(scratch.path("run/ovrana/gb/opcode.map")));
  auto gb = run_quorin({"genotypes", scratch.path("run/ovrana/gb")});
  EXPECT_EQ(gb.status, 0) << gb.err;
}

TEST(Follow, OptionsThatNeedAnotherAreRefused) {
  ScratchDir scratch;
  const std::string rd = scratch.path("rd");
  const std::vector<std::vector<std::string>> refused = {
      {"counts", "--idle", "2", rd},
      {"counts", "--follow", "--idle", "-1", rd},
      {"demo", scratch.path("d"), "--rate", "100"},
      {"demo", scratch.path("d"), "--live", "--rate", "0"},
      {"bars", "--follow", "--gif", scratch.path("b.gif"), rd},
      {"trace", "--graphics", "blocks", "--gif", scratch.path("t.gif"), rd},
      {"plot", "abundance", "--redraw", "2", "--output", scratch.path("a.svg"), rd},
      {"plot", "muller", "--genebank", rd, "--redraw", "2", "--output", scratch.path("m.svg"), rd},
      {"plot", "muller", "--genebank", rd, "--follow", "--redraw", "0", "--output",
       scratch.path("m.svg"), rd},
  };
  for (const auto& args : refused) {
    auto ran = run_quorin(args);
    EXPECT_EQ(ran.status, 2) << args[0] << " " << args[1] << ": " << ran.err;
    EXPECT_FALSE(fs::exists(scratch.path("d"))) << args[0] << " " << args[1];
  }
}

}  // namespace
