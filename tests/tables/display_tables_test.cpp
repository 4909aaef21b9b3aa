// The tables of the numbers drawn: their columns, every row whole (its
// refresh, its classes), and JSON holding the numbers of the TSV for each
// display; Diversity's one time column.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <functional>
#include <memory>
#include <string>

#include "table_text.h"
#include "tables/display_tables.h"

namespace tables {
namespace {

using Make = std::function<std::unique_ptr<DisplayTable>(std::FILE*, Format)>;

// Runs one table from construction to finish over a memory stream and returns its text. The make
// argument picks the kind of table, fill supplies the numbers.
std::string drawn(const Make& make, Format format, const std::function<void(DisplayTable&)>& fill) {
  char* buf = nullptr;
  std::size_t len = 0;
  std::FILE* f = open_memstream(&buf, &len);
  {
    // The inner block ends the table's life while its stream is still open; closing f first would
    // leave the table holding a dead stream.
    auto table = make(f, format);
    fill(*table);
    table->finish();
  }
  std::fclose(f);
  std::string text(buf, len);
  std::free(buf);
  return text;
}

// The refreshes differ in their number of bars, and the odd 17 in the first time shows up if times
// are rounded.
void two_refreshes(DisplayTable& t) {
  displays::BarValue first[] = {{80, "aaa", 3, 5}, {45, "", 0, 2}};
  displays::BarValue second[] = {{80, "aaa", 1, 3}};
  t.bars(100000017, first);
  t.bars(200000000, second);
}

// The refresh column counts the calls of bars from 1. An empty label turns into dashes in the
// taxon, 0045---, but stays empty in the label column.
TEST(DisplayTables, BarsRowsPerClassAndRefresh) {
  std::string tsv = drawn(DisplayTable::for_bars, Format::kTsv, two_refreshes);
  EXPECT_EQ(tsv,
            "refresh\ttime\ttaxon\tgenome_size\tlabel\tcount_now\tmax_mark\n"
            "1\t100000017\t0080aaa\t80\taaa\t3\t5\n"
            "1\t100000017\t0045---\t45\t\t0\t2\n"
            "2\t200000000\t0080aaa\t80\taaa\t1\t3\n");
  Shape shape{{"refresh", "time", "taxon", "genome_size", "label", "count_now", "max_mark"}};
  EXPECT_EQ(testing_tables::json_as_tsv(drawn(DisplayTable::for_bars, Format::kJson, two_refreshes),
                                        shape),
            tsv);
}

// The two class names are given once, when the table is made, and come back on every row. A count
// of -1 is written as it is.
TEST(DisplayTables, TracePointsNameTheirClasses) {
  auto trace = [](std::FILE* f, Format format) {
    return DisplayTable::for_trace(f, format, "0080aaa", "0045---");
  };
  auto points = [](DisplayTable& t) {
    t.trace_point(0, 1, 0);
    t.trace_point(5000001, 2, -1);
  };
  std::string tsv = drawn(trace, Format::kTsv, points);
  EXPECT_EQ(tsv,
            "x_taxon\ty_taxon\ttime\tx_count\ty_count\n"
            "0080aaa\t0045---\t0\t1\t0\n"
            "0080aaa\t0045---\t5000001\t2\t-1\n");
  EXPECT_EQ(testing_tables::json_as_tsv(drawn(trace, Format::kJson, points),
                                        {{"x_taxon", "y_taxon", "time", "x_count", "y_count"}}),
            tsv);
}

// The arguments of a point are time, x and y. Time on an axis adds no second column, and its axis
// value is dropped: with SizeDiv against Time the second row is 1500000000,0.5. The same variable
// on both axes keeps the x value, so GenoDiv twice gives 0.5 and not 0.125.
TEST(DisplayTables, DiversityHasOneTimeColumnAndEachVariableOnce) {
  auto records = [](DisplayTable& t) {
    t.diversity_point(5e8, 5e8, 0.25);
    t.diversity_point(1.5e9, 0.5, 0.125);
  };
  struct Case {
    const char* x;
    const char* y;
    const char* csv;
  } cases[] = {
      {"NumGeno", "GenoDiv",
       "time,NumGeno,GenoDiv\n500000000,500000000,0.25\n1500000000,0.5,0.125\n"},
      {"GenoDiv", "GenoDiv", "time,GenoDiv\n500000000,500000000\n1500000000,0.5\n"},
      {"Time", "SizeDiv", "time,SizeDiv\n500000000,0.25\n1500000000,0.125\n"},
      {"SizeDiv", "Time", "time,SizeDiv\n500000000,500000000\n1500000000,0.5\n"},
      {"Time", "Time", "time\n500000000\n1500000000\n"},
  };
  for (const Case& c : cases) {
    auto make = [&](std::FILE* f, Format format) {
      return DisplayTable::for_diversity(f, format, c.x, c.y);
    };
    EXPECT_EQ(drawn(make, Format::kCsv, records), c.csv) << c.x << " " << c.y;
  }
  auto two = [](std::FILE* f, Format format) {
    return DisplayTable::for_diversity(f, format, "Time", "SizeDiv");
  };
  // Parsed documents are compared, not texts, so 5e8 and 500000000 count as the same number.
  auto doc = nlohmann::json::parse(drawn(two, Format::kJson, records));
  EXPECT_EQ(doc, nlohmann::json::parse(R"([{"time": 5e8, "SizeDiv": 0.25},
                                           {"time": 1.5e9, "SizeDiv": 0.125}])"));
}

}  // namespace
}  // namespace tables
