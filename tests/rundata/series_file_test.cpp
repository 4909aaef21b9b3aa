// Files of a series stored compressed: found by their plain name, read
// member after member, refused when damaged or cut short; and a whole
// series of them (or a mix) replays as the plain series does.
#include "rundata/series_file.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "gzip_text.h"
#include "rundata/batch_replay.h"
#include "rundata/series.h"
#include "support/scratch_dir.h"

namespace rundata {
namespace {

using testing_support::ScratchDir;

// Everything read from the file, or "error" after what was read.
std::string read_all(const std::string& path) {
  SeriesFile f;
  if (!f.open(path)) {
    // missing() tells a file that is not there from one that is there but will not open, so a case
    // that wants "missing" cannot pass on the other.
    return f.missing() ? "missing" : "cannot open";
  }
  std::string out;
  char buf[7];  // small reads, so that inflating stops and starts again
  for (;;) {
    std::ptrdiff_t got = f.read(buf, sizeof buf);
    // A negative count is an error and 0 is the end. Otherwise it is the number of bytes put in
    // buf, and just those are appended, since a read may fill fewer than the seven.
    if (got < 0) {
      return out + "|error";
    }
    if (got == 0) {
      return out;
    }
    out.append(buf, static_cast<std::size_t>(got));
  }
}

// A member with a checksum of its header (FHCRC), right or off by `flip`.
std::string with_header_crc(std::string member, unsigned flip) {
  // The flag is set before the CRC is taken, because the CRC covers all ten bytes of the fixed
  // header, this one included.
  member[3] = static_cast<char>(member[3] | 0x02);
  const uLong crc = crc32(0, reinterpret_cast<const Bytef*>(member.data()), 10) ^ flip;
  // Just the low 16 bits are stored, low byte first, right behind the ten bytes; that is the place
  // for them in a member without a name or extra field. A flip of 1 changes the lowest bit of the
  // first stored byte.
  member.insert(10, {static_cast<char>(crc & 0xff), static_cast<char>((crc >> 8) & 0xff)});
  return member;
}

TEST(SeriesFile, ReadsPlainAndCompressedFilesAndRefusesDamagedOnes) {
  const std::string text = "0 b 80 aaa\n1a d\n";
  std::string cut = gzip_text(text);
  // Six of the trailer's eight bytes go, so the compressed data is still whole and the error has
  // to come from the trailer.
  cut.resize(cut.size() - 6);  // the member's end and trailer gone
  std::string damaged = gzip_text(text);
  // XOR with a value other than 0 changes the byte whatever it held, and the length stays the
  // same: damage without a missing byte.
  damaged[damaged.size() / 2] ^= 0x55;
  // 17 << 20 is 17,825,792 bytes, so read_all() needs over 2.5 million reads of seven bytes to get
  // through it.
  const std::string long_text(17 << 20, '\n');  // streamed through zlib
  struct Case {
    const char* what;
    const char* stored;  // the name on disk
    std::string bytes;
    const char* opened;  // the name opened
    std::string want;
  };
  const Case cases[] = {
      {"plain", "break.2", text, "break.2", text},
      {"compressed, by its plain name", "break.2.gz", gzip_text(text), "break.2", text},
      {"compressed, by its own name", "break.2.gz", gzip_text(text), "break.2.gz", text},
      {"two members", "break.2.gz", gzip_text(std::vector<std::string>{"0 b 80\n", "1 d\n"}),
       "break.2", "0 b 80\n1 d\n"},
      {"nothing compressed", "break.2.gz", gzip_text(""), "break.2", ""},
      {"cut short", "break.2.gz", cut, "break.2", "|error"},
      {"damaged", "break.2.gz", damaged, "break.2", "|error"},
      {"not compressed at all", "break.2.gz", text, "break.2", "|error"},
      {"neither there", "break.3", text, "break.2", "missing"},
      {"too long to hold whole", "break.2.gz", gzip_text(long_text), "break.2", long_text},
  };
  for (const Case& c : cases) {
    // Each case needs its own directory: the plain break.2 of the first one would be found ahead
    // of the break.2.gz of the later ones.
    ScratchDir run;
    run.write(c.stored, c.bytes);
    std::string got = read_all(run.path(c.opened));
    // A damaged member may give some of its bytes before the error.
    if (c.want == "|error") {
      EXPECT_TRUE(got.ends_with("|error")) << c.what << ": " << got;
    } else {
      EXPECT_EQ(got, c.want) << c.what;
    }
  }
}

TEST(SeriesFile, PlainNameComesFirstAndDirectoriesAreNoFile) {
  ScratchDir run;
  run.write("break.1", "0 b 80\n");
  // The compressed twin holds 99 where the plain file has 80, so the text that comes back tells
  // which of the two was read.
  run.write("break.1.gz", gzip_text("0 b 99\n"));
  run.write("break.2.gz", gzip_text("1 d\n"));
  std::filesystem::create_directory(run.path("break.3"));
  EXPECT_EQ(read_all(run.path("break.1")), "0 b 80\n");
  EXPECT_EQ(find_series_file(run.path("break.1")), Found::kPlain);
  EXPECT_EQ(find_series_file(run.path("break.2")), Found::kCompressed);
  EXPECT_EQ(find_series_file(run.path("break.4")), Found::kMissing);
  EXPECT_TRUE(series_file_opens(run.path(), "break.1"));
  EXPECT_TRUE(series_file_opens(run.path(), "break.2"));
  EXPECT_FALSE(series_file_opens(run.path(), "break.3"));
  EXPECT_FALSE(series_file_opens(run.path(), "break.4"));
}

TEST(SeriesFile, WholeFilesComePaddedOrSayWhyNot) {
  const std::string long_line = std::string(5000, 'x') + "\n";
  std::string cut = gzip_text(long_line);
  // This leaves the checksum and one byte of the length: the line can be inflated in full, yet the
  // file must be refused.
  cut.resize(cut.size() - 3);
  std::string wrong_length = gzip_text("0 b 80\n");
  // The fourth byte from the end is the lowest of the stored length. The text has 7 bytes, and 7 ^
  // 1 makes the trailer claim 6, while data and checksum still agree.
  wrong_length[wrong_length.size() - 4] ^= 1;
  ScratchDir run;
  run.write("break.1", "0 b 80\n");
  run.write("break.2.gz", gzip_text(long_line));
  run.write("break.3", "");
  run.write("break.4.gz", gzip_text(""));
  run.write("break.5.gz", "damaged");
  std::filesystem::create_directory(run.path("break.6"));
  // The last member's trailer gives only its own length: the buffer grows.
  run.write("break.8.gz", gzip_text(std::vector<std::string>{long_line, "", "1 d\n"}));
  run.write("break.9.gz", cut);
  // Bytes behind the last member that do not start another one make the whole file unreadable,
  // though the text before them is good.
  run.write("break.10.gz", gzip_text(long_line) + "trailing");
  run.write("break.11.gz", wrong_length);
  // A .gz file of no bytes has not even a header and is unreadable, unlike break.3, an empty plain
  // file, and break.4, a proper member with nothing inside; those two are kEmpty.
  run.write("break.12.gz", "");
  run.write("break.13.gz", with_header_crc(gzip_text("0 b 80\n"), 0));
  run.write("break.14.gz", with_header_crc(gzip_text("0 b 80\n"), 1));
  struct Case {
    const char* name;
    std::size_t limit;
    WholeFile want;
    std::string text;  // after kRead
  };
  // The limit counts bytes of text and is inclusive. long_line has 5001, so 5001 reads it and 5000
  // is too small; break.8 holds 5001 + 0 + 4 = 5005 over its three members, though the last
  // trailer says 4.
  const Case cases[] = {
      {"break.1", 100, WholeFile::kRead, "0 b 80\n"},
      {"break.1", 6, WholeFile::kTooLarge, ""},
      {"break.2", 10000, WholeFile::kRead, long_line},
      {"break.2", 5001, WholeFile::kRead, long_line},
      {"break.2", 5000, WholeFile::kTooLarge, ""},
      {"break.3", 100, WholeFile::kEmpty, ""},
      {"break.4", 100, WholeFile::kEmpty, ""},
      {"break.5", 100, WholeFile::kUnreadable, ""},
      {"break.6", 100, WholeFile::kUnreadable, ""},
      {"break.7", 100, WholeFile::kMissing, ""},
      {"break.8", 10000, WholeFile::kRead, long_line + "1 d\n"},
      {"break.8", 5005, WholeFile::kRead, long_line + "1 d\n"},
      {"break.8", 5004, WholeFile::kTooLarge, ""},
      {"break.9", 10000, WholeFile::kUnreadable, ""},
      {"break.10", 10000, WholeFile::kUnreadable, ""},
      {"break.11", 10000, WholeFile::kUnreadable, ""},
      {"break.12", 10000, WholeFile::kUnreadable, ""},
      {"break.13", 10000, WholeFile::kRead, "0 b 80\n"},
      {"break.14", 10000, WholeFile::kUnreadable, ""},
  };
  for (const Case& c : cases) {
    // Both results start out with junk, so a value left from before the call cannot pass for one
    // that the call has set.
    std::vector<char> text(3, 'q');
    std::size_t size = 99;
    EXPECT_EQ(read_whole_series_file(run.path(c.name), c.limit, 16, text, size), c.want)
        << c.name << " limit " << c.limit;
    if (c.want == WholeFile::kRead) {
      EXPECT_EQ(std::string(text.data(), size), c.text) << c.name;
      // An assertion that stops the test, because the next check steps size bytes into text and
      // would run past the end of a shorter buffer.
      ASSERT_EQ(text.size(), size + 16) << c.name;
      // The padding is zeros and is not counted in size: break.1 gives size 7 and a buffer of 7 +
      // 16 = 23 bytes.
      EXPECT_EQ(std::string(text.begin() + static_cast<std::ptrdiff_t>(size), text.end()),
                std::string(16, '\0'))
          << c.name;
    }
    // The stream agrees with the whole read on every compressed file (a
    // damaged one may give some bytes before its error).
    if (std::filesystem::exists(run.path(c.name) + ".gz") && c.want != WholeFile::kTooLarge) {
      // Streaming takes no limit, so a kTooLarge case has nothing to compare. A kEmpty one must
      // stream as "", which is what its text field holds.
      const std::string streamed = read_all(run.path(c.name));
      if (c.want == WholeFile::kUnreadable) {
        EXPECT_TRUE(streamed.ends_with("|error")) << c.name << ": " << streamed;
      } else {
        EXPECT_EQ(streamed, c.text) << c.name;
      }
    }
  }
}

// What a replay hands out, as text: the events' times and the end.
template <typename R>
std::string replay_text(const std::string& dir, const char* first) {
  R r;
  if (!r.open(dir, first)) {
    return "not found";
  }
  std::string out;
  for (;;) {
    Step s = r.next();
    if (s == Step::kEvent) {
      // One step may hand out several events, so the whole of events() is walked; the text then
      // does not depend on how they were grouped into steps.
      for (const last_out& lo : r.events()) {
        out += std::to_string(lo.ctime) + "," + std::to_string(lo.time) + lo.bd +
               std::to_string(lo.size) + lo.label + " ";
      }
    } else if (s == Step::kHeader) {
      out += "header ";
      PopulationLine p;
      // The body is empty because population() itself takes the line. The loop stops early if a
      // line is refused, and next() goes on from there.
      for (int i = 0; i < r.header().num_sp && r.population(p); ++i) {
      }
    } else {
      return out + (s == Step::kBad ? r.error() : "end");
    }
  }
}

// replay_text() builds its reader without arguments, so the worker count has to be fixed in a type
// of its own.
struct TwoWorkers : BatchReplay {
  TwoWorkers() : BatchReplay(2) {}
};

TEST(SeriesFile, ACompressedOrMixedSeriesReplaysAsThePlainOne) {
  // The lines differ in form: some have just a time, some lack the letter, the size or the label,
  // and one is blank. Times are hexadecimal steps, so f4240 moves the time on by 1,000,000 at
  // once.
  std::vector<std::string> files = {"0 b 80 aaa\n1a\n", "f4240 d\n5 45\n", "7 aab\n\n8 d aac\n"};
  // Twelve more make 15 files, which takes the numbering from one digit to two, break.9 to
  // break.10.
  for (int f = 0; f < 12; ++f) {
    files.push_back(std::string(40, '\n') + "3 b\n2 d 81 aab\n");
  }
  ScratchDir plain_run, packed, mixed;
  for (std::size_t i = 0; i < files.size(); ++i) {
    const std::string name = "break." + std::to_string(i + 1);
    plain_run.write(name, files[i]);
    packed.write(name + ".gz", gzip_text(files[i]));
    // i counts from 0 and the names from 1, so break.1, break.3 and so on stay plain while
    // break.2, break.4 and so on are compressed.
    mixed.write(i % 2 ? name + ".gz" : name, i % 2 ? gzip_text(files[i]) : files[i]);
  }
  const std::string want = replay_text<Replay>(plain_run.path(), "break.1");
  for (const ScratchDir* run : {&packed, &mixed}) {
    EXPECT_EQ(replay_text<Replay>(run->path(), "break.1"), want);
    EXPECT_EQ(replay_text<TwoWorkers>(run->path(), "break.1"), want);
  }
  // A first name that ends in .gz must still lead on to the second file, so the suffix may not
  // upset the numbering.
  EXPECT_EQ(replay_text<Replay>(packed.path(), "break.1.gz"), want);
}

TEST(SeriesFile, MessagesNameTheCompressedFile) {
  struct Case {
    const char* what;
    std::string second;  // break.2.gz as stored
    std::string tail;
  };
  std::string cut = gzip_text("1 d\n2 b\n");
  cut.resize(cut.size() / 2);
  const Case cases[] = {
      {"a bad line", gzip_text("1 d\n2 d 123456789\n"), "bad line 2 in break.2.gz"},
      {"cut short", cut, "cannot read break.2.gz"},
      {"nothing inside ends the series", gzip_text(""), "end"},
  };
  for (const Case& c : cases) {
    ScratchDir run;
    run.write("break.1", "0 b 80\n");
    run.write("break.2.gz", c.second);
    run.write("break.3", "5 b\n");
    // The events read before the stop stand in front of the message, so just the tail is compared.
    EXPECT_TRUE(replay_text<Replay>(run.path(), "break.1").ends_with(c.tail))
        << c.what << ": " << replay_text<Replay>(run.path(), "break.1");
    EXPECT_TRUE(replay_text<TwoWorkers>(run.path(), "break.1").ends_with(c.tail))
        << c.what << ": " << replay_text<TwoWorkers>(run.path(), "break.1");
  }
}

}  // namespace
}  // namespace rundata
