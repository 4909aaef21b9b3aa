// BatchReplay against the plain Replay on the same series: the same events
// with the same fields and times, the same headers, the same end and the
// same messages, whichever files the workers decode and whichever fall back,
// and whether files are read whole or in pieces.
#include "rundata/batch_replay.h"

#include <gtest/gtest.h>

#include <chrono>
#include <deque>
#include <map>
#include <span>
#include <string>
#include <thread>
#include <vector>

#include "gzip_text.h"
#include "support/scratch_dir.h"

namespace rundata {
namespace {

using testing_support::ScratchDir;

std::string show(const last_out& lo) {
  return std::to_string(lo.ctime) + "," + std::to_string(lo.time) + " " + lo.bd + " " +
         std::to_string(lo.size) + " " + lo.label;
}

// The plain Replay and BatchReplay differ only in how the label flag is
// reached; the rest is their common interface.
int& genotypes_of(Replay& r) {
  return r.genotypes;
}
int& genotypes_of(BatchReplay& r) {
  return r.genotypes();
}

// Everything a replay hands out, as text. Each batch of more than one
// event is checked to stay as it was handed out for keep calls of next().
// A slow reader pauses after each batch of a file decoded ahead, so that
// the workers run further ahead.
template <typename R>
std::vector<std::string> replay_all(const ScratchDir& run,
                                    const char* first,
                                    std::size_t keep,
                                    bool slow = false) {
  R r;
  if (!r.open(run.path(), first)) {
    return {"not found"};
  }
  struct Held {
    std::span<const last_out> batch;  // as handed out
    std::vector<std::string> seen;    // what it held then
    std::size_t calls = 0;            // calls of next() since
  };
  std::deque<Held> held;
  std::vector<std::string> out;
  for (;;) {
    Step s = r.next();
    for (Held& h : held) {
      ++h.calls;
    }
    while (!held.empty() && held.front().calls >= keep) {
      held.pop_front();
    }
    for (const Held& h : held) {
      std::vector<std::string> now;
      for (const last_out& lo : h.batch) {
        now.push_back(show(lo));
      }
      EXPECT_EQ(now, h.seen) << "a batch changed " << h.calls << " calls after it was handed out";
    }
    if (s == Step::kEvent) {
      if (slow && r.events().size() > 1) {
        std::this_thread::sleep_for(std::chrono::microseconds(300));
      }
      EXPECT_FALSE(r.events().empty());
      Held h{r.events(), {}, 0};
      for (const last_out& lo : r.events()) {
        h.seen.push_back(show(lo));
      }
      out.insert(out.end(), h.seen.begin(), h.seen.end());
      if (h.batch.size() > 1) {
        held.push_back(std::move(h));
      }
    } else if (s == Step::kHeader) {
      out.push_back("header " + std::to_string(r.header().num_sp));
      PopulationLine p;
      for (int i = 0; i < r.header().num_sp; ++i) {
        if (!r.population(p)) {
          out.push_back("bad: " + r.error());
          return out;
        }
        if (i == 0) {
          genotypes_of(r) = p.label[0] == '-' ? 0 : 1;
        }
      }
    } else if (s == Step::kBad) {
      out.push_back("bad: " + r.error());
      return out;
    } else {
      out.push_back("end " + std::to_string(genotypes_of(r)));
      return out;
    }
  }
}

std::vector<std::string> plain(const ScratchDir& run, const char* first) {
  return replay_all<Replay>(run, first, 1);
}

// Two workers, so that files are decoded out of order, and batches kept
// valid for four calls, as for the tree threads of Run Info.
struct TwoWorkers : BatchReplay {
  static constexpr std::size_t kKeep = 4;
  TwoWorkers() : BatchReplay(2, kKeep) {}
};

// No threads, as on one CPU: files are decoded when their events are wanted.
struct NoThreads : BatchReplay {
  NoThreads() : BatchReplay(kNoThreads) {}
};

// Every file of more than Whole bytes read in pieces of that many: pieces
// of a few lines, and pieces shorter than a line, which end in no newline.
template <typename R, std::size_t Whole>
struct InPieces : R {
  InPieces() { this->read_whole_up_to(Whole); }
};

// Threaded with a quick and with a slow reader (whose files the workers
// have completed from the file before by the time it takes them), and
// without threads, files whole and in pieces: all alike.
std::vector<std::string> batched(const ScratchDir& run, const char* first) {
  constexpr std::size_t keep = TwoWorkers::kKeep;
  std::vector<std::string> threaded = replay_all<TwoWorkers>(run, first, keep);
  EXPECT_EQ(replay_all<TwoWorkers>(run, first, keep, true), threaded) << first;
  EXPECT_EQ(replay_all<NoThreads>(run, first, 2), threaded) << first;
  EXPECT_EQ((replay_all<InPieces<TwoWorkers, 40>>(run, first, keep)), threaded) << first;
  EXPECT_EQ((replay_all<InPieces<TwoWorkers, 40>>(run, first, keep, true)), threaded) << first;
  EXPECT_EQ((replay_all<InPieces<NoThreads, 40>>(run, first, 2)), threaded) << first;
  EXPECT_EQ((replay_all<InPieces<TwoWorkers, 5>>(run, first, keep)), threaded) << first;
  return threaded;
}

TEST(BatchReplay, HandsOutWhatThePlainReplayDoes) {
  using Files = std::map<std::string, std::string>;
  struct Case {
    const char* what;
    Files files;
  };
  const Case cases[] = {
      {"fields left out across file ends",
       {{"break.1", "0 b 80 aaa\n1a\n"},
        {"break.2", "f4240 d\n5 45\n"},
        {"break.3", "7 aab\n\n8 d aac\n9 b 46 aad\n"},
        {"break.4", "ffffff\n1\n"},
        {"break.5", "2 d 80\n"},
        {"break.7", "3 b\n"}}},
      {"an empty file ends the series",
       {{"break.1", "0 b 80\n"}, {"break.2", "1 d\n"}, {"break.3", ""}, {"break.4", "1 b\n"}}},
      {"an empty first file goes on to the second",
       {{"break.1", ""}, {"break.2", "0 b 80 aaa\n3\n"}, {"break.3", "4 d\n"}}},
      {"a header in a later file",
       {{"break.1", "0 b 80 aaa\n"},
        {"break.2", "1 b\n"},
        {"break.3", "num_sp = 1  ctime = 7  time = 5\n0060--- 2\n3 b 60\n4 d\n"},
        {"break.4", "5 b\n6 d 61\n"}}},
      {"a header time above a million, then a file decoded ahead",
       {{"break.1", "0 b 80\n"},
        {"break.2", "num_sp = 1  ctime = 7  time = 4294967000\n0060--- 2\n"},
        {"break.3", "fffff b\n1 d 60\n"}}},
      {"a bad line in a later file",
       {{"break.1", "0 b 80\n"}, {"break.2", "1 b\n"}, {"break.3", "2 d\n3 q!\n"}}},
      {"a header cut short",
       {{"break.1", "0 b 80\n"}, {"break.2", "num_sp = 3  ctime = 7  time = 5\n0060--- 2\n"}}},
      {"a header in the first file turns labels off for the files decoded ahead",
       {{"break.1", "0 b 80 aaa\n1 b\nnum_sp = 1  ctime = 7  time = 5\n0060--- 2\n3 b 60\n"},
        {"break.2", "4 d\n5 b 61\n"},
        {"break.3", "6 d 60\n"}}},
      {"blank lines before the first event, and a first file without labels",
       {{"break.1", "\n  \n0 b 80\n1 b\n\n2 d 45\n"}, {"break.2", "3 b\n"}}},
      {"a bad line in the first file after its first event",
       {{"break.1", "0 b 80 aaa\n1 b\n2 q!\n"}, {"break.2", "3 b\n"}}},
      {"a first file of one event", {{"break.1", "0 b 80 aaa\n"}, {"break.2", "1 d\n"}}},
      {"a first file stored compressed",
       {{"break.1.gz", gzip_text(std::vector<std::string>{"0 b 80 aaa\n1 b\n", "2 d 45 aab\n"})},
        {"break.2", "3 b\n"}}},
      {"a fragment file of many events",
       {{"frag.run", "num_sp = 1  ctime = 420  time = 500\n0080aaa 3\n1 b\n2 b 45 aab\n\n3 d\n"},
        {"frag.2", "4 d 80 aaa\n5 b\n"}}},
      {"a header after events in a later file, then a bad line",
       {{"break.1", "0 b 80 aaa\n"},
        {"break.2", "1 b\nnum_sp = 1  ctime = 7  time = 5\n0060--- 2\n3 b 60\n4 d\n5 q!\n"}}},
      {"two headers in a file, the first turning labels off, the second on",
       {{"break.1", "0 b 80 aaa\n"},
        {"break.2",
         "num_sp = 1  ctime = 7  time = 5\n0060--- 2\n3 b 60\n4 d\n"
         "num_sp = 1  ctime = 9  time = 0\n0061aab 1\n5 b 61 aab\n6 d\n7 b 62 aac\n"},
        {"break.3", "8 d 61 aab\n"}}},
      {"a fragment file",
       {{"frag.run", "num_sp = 2  ctime = 420  time = 500\n0080aaa 3\n0045aab 1\n1 b 80 aaa\n"},
        {"frag.2", "2 d 45 aab\n"}}},
  };
  for (const Case& c : cases) {
    ScratchDir run;
    for (const auto& [name, text] : c.files) {
      run.write(name, text);
    }
    const char* first = c.files.count("frag.run") ? "frag.run" : "break.1";
    EXPECT_EQ(batched(run, first), plain(run, first)) << c.what;
  }
}

TEST(BatchReplay, ManyFilesComeOutInOrder) {
  ScratchDir run;
  run.write("break.1", "0 b 80 aaa\n");
  for (int f = 2; f <= 40; ++f) {
    std::string text;
    for (int i = 0; i < 50; ++i) {
      text += (i + f) % 3 == 0 ? "3e8 d\n" : (i % 5 == 0 ? "1 b 81 aab\n" : "2 b 80\n");
    }
    run.write("break." + std::to_string(f), text);
  }
  EXPECT_EQ(batched(run, "break.1"), plain(run, "break.1"));
  EXPECT_EQ(batched(run, "break.1").size(), 1 + 39 * 50 + 1u);
}

// Files of more events than a chunk holds are handed out a chunk at a time:
// fields left out for more than a chunk are completed from the file before,
// and a header past the first chunk is read in order.
TEST(BatchReplay, FilesOfManyChunksComeOutAsThePlainReplayGivesThem) {
  ScratchDir run;
  run.write("break.1", "0 b 80 aaa\n");
  std::string text(2 * (kEventsPerChunk + 7), ' ');
  for (std::size_t i = 0; i < text.size(); i += 2) {
    text[i] = '1';  // the time alone
    text[i + 1] = '\n';
  }
  for (int f = 2; f <= 6; ++f) {
    std::string more;
    for (std::size_t i = 0; i < kEventsPerChunk; ++i) {
      more += (i + f) % 3 == 0 ? "3e8 d\n" : (i % 5 == 0 ? "1 b 81 aab\n" : "2 b 80\n");
    }
    if (f == 4) {
      more += "num_sp = 1  ctime = 90000  time = 5\n0060aac 2\n3 b 60 aac\n";
    }
    run.write("break." + std::to_string(f), text + more);
  }
  EXPECT_EQ(batched(run, "break.1"), plain(run, "break.1"));
}

// Released halfway (workers busy with files ahead) and at the end, the
// replay opens again and hands out the whole series as before.
TEST(BatchReplay, AReleasedReplayOpensAgainAsNew) {
  ScratchDir run;
  run.write("break.1", "0 b 80 aaa\n");
  for (int f = 2; f <= 30; ++f) {
    std::string text;
    for (int i = 0; i < f; ++i) {
      text += "1 b 81 aab\n2 d 80\n3 b 80\n";
    }
    run.write("break." + std::to_string(f), text);
  }
  std::vector<std::string> want = plain(run, "break.1");
  want.pop_back();  // the end
  TwoWorkers r;
  for (std::size_t stop : {want.size() / 2, want.size()}) {
    ASSERT_TRUE(r.open(run.path(), "break.1"));
    std::vector<std::string> got;
    while (got.size() < stop && r.next() == Step::kEvent) {
      for (const last_out& lo : r.events()) {
        got.push_back(show(lo));
      }
    }
    got.resize(std::min(got.size(), stop));
    EXPECT_EQ(got, std::vector<std::string>(want.begin(), want.begin() + stop));
    r.release();
  }
}

// Many small files of every kind in turn: headers that turn labels off and
// on, files of blank lines, compressed files, files that leave fields out,
// files of one event and of hundreds. Whichever thread decodes which, and
// however long batches must stay valid, the events come out as the plain
// Replay gives them.
TEST(BatchReplay, ManySmallOddFilesComeOutAsThePlainReplayGivesThem) {
  ScratchDir run;
  run.write("break.1", "0 b 80 aaa\n");
  for (int f = 2; f <= 90; ++f) {
    std::string text;
    switch (f % 9) {
      case 0:
        text = "num_sp = 2  ctime = " + std::to_string(f) + "  time = 5\n0060--- 2\n0061--- 1\n";
        break;
      case 3:
        text = "num_sp = 1  ctime = " + std::to_string(f) + "  time = 5\n0080aab 2\n";
        break;
      case 5:
        text = "\n  \n";
        break;
      default:
        break;
    }
    const int lines = f % 4 == 0 ? 1 : 40 + (f * 37) % 300;
    for (int i = 0; i < lines; ++i) {
      text += (i + f) % 3 == 0 ? "3e8 d\n" : (i % 5 == 0 ? "1 b 81\n" : "2 b 80\n");
    }
    const std::string name = "break." + std::to_string(f);
    if (f % 7 == 0) {
      run.write(name + ".gz", gzip_text({text}));
    } else {
      run.write(name, text);
    }
  }
  std::vector<std::string> want = plain(run, "break.1");
  ASSERT_GT(want.size(), 10000u);
  ASSERT_EQ(want.back(), "end 0");  // the last header turned labels off
  EXPECT_EQ(batched(run, "break.1"), want);
}

}  // namespace
}  // namespace rundata
