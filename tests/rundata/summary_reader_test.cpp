// The run summary block reader: what a header and a record line are, blocks
// one after another with the line where a short one ended, the whole-run
// block, and the writer's own lines read back to the values written.
#include "rundata/summary_reader.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "rundata/run_summary.h"

namespace rundata {
namespace {

using Status = SummaryRead::Status;

// A header may have blanks before it and text after it, but all four numbers must be there; a
// record likewise needs its four counts after the size and label.
TEST(SummaryLines, HeadersAndRecordsAreTakenOrRefusedByTheirConversions) {
  const struct {
    const char* line;
    bool header;
    bool record;
  } cases[] = {
      {"num_sp = 3  sctime = 7  stime = 53  update = 100", true, false},
      {"  num_sp = 3  sctime = 7  stime = 53  update = 0 trailing", true, false},
      {"num_sp = 3  sctime = 7  stime = 53", false, false},  // no update
      {"num_sp = oops", false, false},
      {"num_spx = 3  sctime = 7  stime = 53  update = 0", false, false},
      {"0080aaa\t0\t12\t7\t3", false, true},
      {"0080---\t0\t12\t7\t3", false, true},
      {"0080aaa\t0\t12\t7", false, false},  // beg missing
      {"classes\tmin\tmax\tend\tbeg", false, false},
      {"", false, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.line);
    EXPECT_EQ(summary_parse_header(c.line).has_value(), c.header);
    EXPECT_EQ(summary_parse_record(c.line).has_value(), c.record);
  }
  SummaryHeader h = *summary_parse_header("num_sp = 3  sctime = 7  stime = 53  update = 100");
  EXPECT_EQ(h.num_sp, 3);
  EXPECT_EQ(h.sctime, 7u);
  EXPECT_EQ(h.stime, 53u);
  EXPECT_EQ(h.update, 100);
  // The size and label share one word: "0080---" splits into 80, read as decimal despite the
  // leading zeros, and "---". The counts then follow in the order min, max, end, beg.
  SummaryRecord r = *summary_parse_record("0080---\t1\t12\t7\t3");
  EXPECT_EQ(r.size, 80);
  EXPECT_EQ(r.label, "---");
  EXPECT_EQ(r.min, 1);
  EXPECT_EQ(r.max, 12);
  EXPECT_EQ(r.end, 7);
  EXPECT_EQ(r.beg, 3);
}

// Each field at the ends of its range and one past: int for the counts,
// the sizes and the update, 32 unsigned bits for the times.
TEST(SummaryLines, ANumberOutsideItsFieldIsRefusedNotWrapped) {
  // The last digit decides most rows: 2147483647 fits num_sp and 2147483648 does not, 4294967295
  // fits sctime and 4294967296 does not. A negative time is refused too, where a wrapping
  // conversion would turn -1 into 4294967295.
  const struct {
    const char* line;
    bool header;  // a header line, else a record line
    bool taken;
  } cases[] = {
      {"num_sp = 2147483647  sctime = 4294967295  stime = 4294967295  update = -2147483648", true,
       true},
      {"num_sp = 2147483648  sctime = 0  stime = 0  update = 0", true, false},
      {"num_sp = 1  sctime = 4294967296  stime = 0  update = 0", true, false},
      {"num_sp = 1  sctime = -1  stime = 0  update = 0", true, false},
      {"num_sp = 1  sctime = 0  stime = 99999999999999999999999  update = 0", true, false},
      {"num_sp = 1  sctime = 0  stime = 0  update = -2147483649", true, false},
      {"65535aaa\t-2147483648\t2147483647\t40001\t0", false, true},
      {"2147483648aaa\t0\t1\t1\t1", false, false},
      {"0080aaa\t0\t4294967297\t1\t1", false, false},
      {"0080aaa\t0\t1\t1\t-2147483649", false, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.line);
    // Starts as true so that a taken line passes only if the parser itself sets the flag to false.
    bool out_of_range = true;
    const bool taken = c.header ? summary_parse_header(c.line, &out_of_range).has_value()
                                : summary_parse_record(c.line, &out_of_range).has_value();
    EXPECT_EQ(taken, c.taken);
    EXPECT_EQ(out_of_range, !c.taken);
  }
  SummaryRecord r = *summary_parse_record("65535aaa\t-2147483648\t2147483647\t40001\t0");
  EXPECT_EQ(r.size, 65535);
  EXPECT_EQ(r.min, INT32_MIN);
  EXPECT_EQ(r.max, INT32_MAX);
  EXPECT_EQ(r.end, 40001);
  EXPECT_EQ(summary_parse_header("num_sp = 1  sctime = 4294967295  stime = 0  update = 0")->sctime,
            4294967295u);
}

TEST(SummaryCursor, AnOutOfRangeLineIsNamedWhereverItIs) {
  const std::string head =
      "num_sp = 1  sctime = 0  stime = 0  update = 100\nclasses\tmin\tmax\tend\tbeg\n";
  const std::string whole = "num_sp = 1  sctime = 0  stime = 0  update = 0\n0080aaa\t0\t1\t1\t1\n";
  SummaryCursor record(head + "0080aaa\t0\t99999999999\t1\t1\n" + whole);
  // The scan leaves the cursor where it was: next() afterwards still starts with the first block.
  EXPECT_EQ(record.first_out_of_range_line(), 3);
  SummaryRead read = record.next();
  EXPECT_EQ(read.status, Status::kOutOfRange);
  EXPECT_EQ(read.line, 3);
  SummaryCursor header(head + "0080aaa\t0\t1\t1\t1\n" +
                       "num_sp = 1  sctime = 5000000000  stime = 0  update = 100\n" + whole);
  EXPECT_EQ(header.first_out_of_range_line(), 4);
  EXPECT_EQ(header.next().status, Status::kBlock);
  read = header.next();
  EXPECT_EQ(read.status, Status::kOutOfRange);
  EXPECT_EQ(read.line, 4);
  header.rewind();
  read = header.whole_run();
  EXPECT_EQ(read.status, Status::kOutOfRange);  // passed on the way to the whole-run block
  EXPECT_EQ(read.line, 4);
  // Lines count from 1, which leaves 0 free to mean that no line is out of range.
  EXPECT_EQ(SummaryCursor(head + whole).first_out_of_range_line(), 0);
}

TEST(SummaryCursor, HandsOutBlocksWithTheLineWhereAShortOneEnded) {
  SummaryCursor cursor(
      "num_sp = 3  sctime = 0  stime = 0  update = 100\n"     // 1
      "classes\tmin\tmax\tend\tbeg\n"                         // 2
      "0080aaa\t0\t3\t1\t1\n"                                 // 3
      "garbage\n"                                             // 4: skipped, takes no record
      "0081aab\t0\t2\t1\t1\n"                                 // 5
      "num_sp = 1  sctime = 100  stime = 53  update = 100\n"  // 6: no column line
      "0090aaa\t0\t4\t4\t4\n"                                 // 7
      "0091aaa\t0\t4\t4\t4\n"                                 // 8: more than announced
      "num_sp = 2  sctime = 0  stime = 0  update = 0\n"       // 9
      "0080aaa\t0\t3\t1\t1");                                 // 10, no newline
  SummaryRead first = cursor.next();
  EXPECT_EQ(first.status, Status::kCutShort);
  EXPECT_EQ(first.block.line, 1);
  EXPECT_EQ(first.line, 6);  // where the third record should have been
  ASSERT_EQ(first.block.records.size(), 2u);
  EXPECT_EQ(first.block.records[1].label, "aab");
  SummaryRead second = cursor.next();
  EXPECT_EQ(second.status, Status::kBlock);
  EXPECT_EQ(second.block.header.sctime, 100u);
  EXPECT_EQ(second.block.header.stime, 53u);
  ASSERT_EQ(second.block.records.size(), 1u);
  EXPECT_EQ(second.block.records[0].size, 90);
  SummaryRead stray = cursor.next();  // the record its header did not announce
  EXPECT_EQ(stray.status, Status::kNotHeader);
  EXPECT_EQ(stray.line, 8);
  SummaryRead last = cursor.next();
  EXPECT_EQ(last.status, Status::kCutShort);
  EXPECT_EQ(last.line, 11);  // past the end of the text
  // The end is lasting: asking again gives the same answer.
  EXPECT_EQ(cursor.next().status, Status::kEnd);
  EXPECT_EQ(cursor.next().status, Status::kEnd);
}

// A block with update = 0 is the whole-run block; one with another update is a window block, which
// the search passes over.
TEST(SummaryCursor, FindsTheWholeRunBlockAndCapsTheRecordsAsked) {
  std::string text = "num_sp = 1  sctime = 0  stime = 0  update = 100\n0045---\t0\t1\t1\t1\n";
  SummaryCursor window_only(text);
  EXPECT_FALSE(window_only.has_whole_run());
  EXPECT_EQ(window_only.whole_run().status, Status::kEnd);
  text += "num_sp = 3  sctime = 0  stime = 0  update = 0\n";
  for (int i = 0; i < 3; ++i) {
    text += "0045---\t0\t" + std::to_string(i) + "\t1\t1\n";
  }
  SummaryCursor cursor(text);
  EXPECT_TRUE(cursor.has_whole_run());
  // The cap of 2 is below the 3 records announced, yet the block counts as complete, not cut
  // short. The records kept are the first ones, so the second has max 1.
  SummaryRead total = cursor.whole_run(2);
  EXPECT_EQ(total.status, Status::kBlock);
  EXPECT_EQ(total.block.line, 3);
  ASSERT_EQ(total.block.records.size(), 2u);
  EXPECT_EQ(total.block.records[1].max, 1);
  EXPECT_FALSE(cursor.has_whole_run());  // looks on from the cursor
  // whole_run() has moved the cursor past the window block; only a rewind makes next() give that
  // block, with its update of 100, again.
  cursor.rewind();
  EXPECT_EQ(cursor.next().block.header.update, 100);
}

TEST(SummaryCursor, ReadsALineToItsFirstNinetyNineCharacters) {
  // The long line's tail would be a header if it were read as a line of its own.
  std::string filler(92, 'x');
  // "0045---" is 7 characters and the filler 92, so the first 99 hold no header and the tail
  // begins exactly at the hundredth. The tail is dropped with its line: the second next() finds
  // the end, not a header.
  SummaryCursor cursor("0045---" + filler + " num_sp = 1  sctime = 0  stime = 0  update = 0\n");
  EXPECT_EQ(cursor.next().status, Status::kNotHeader);
  EXPECT_EQ(cursor.next().status, Status::kEnd);
}

TEST(SummaryCursor, ReadsTheWritersLinesBackToTheirValues) {
  std::FILE* f = std::tmpfile();
  ASSERT_NE(f, nullptr);
  // 4000000000 is more than a signed 32-bit integer holds, so the time survives only if both
  // writer and reader treat it as unsigned.
  write_block_header(f, 2, 4000000000u, 999999, 0);
  write_record(f, 80, "---", 960, 12, 7, 3);
  write_record(f, 1234, "aab", 0, 2, 0, 0);
  // A stream open for both needs a repositioning between writing and reading; this one also goes
  // back to the first line.
  std::rewind(f);
  std::string text;
  char buf[256];
  // Pieces are joined as they come, so a line longer than the buffer would still end up whole in
  // text.
  while (std::fgets(buf, sizeof buf, f) != nullptr) {
    text += buf;
  }
  std::fclose(f);
  SummaryRead read = SummaryCursor(text).next();
  ASSERT_EQ(read.status, Status::kBlock);
  EXPECT_EQ(read.block.header.num_sp, 2);
  EXPECT_EQ(read.block.header.sctime, 4000000000u);
  EXPECT_EQ(read.block.header.stime, 999999u);
  ASSERT_EQ(read.block.records.size(), 2u);
  EXPECT_EQ(read.block.records[0].min, 960);
  EXPECT_EQ(read.block.records[1].size, 1234);
  EXPECT_EQ(read.block.records[1].label, "aab");
}

// A failed read gives no value at all, which keeps it apart from a file that is merely empty.
TEST(SummaryReadFile, RefusesWhatCannotBeReadAsAFile) {
  EXPECT_FALSE(summary_read_file("/nonexistent/run_info").has_value());
  EXPECT_FALSE(summary_read_file("/").has_value());  // a directory opens, then fails
}

}  // namespace
}  // namespace rundata
