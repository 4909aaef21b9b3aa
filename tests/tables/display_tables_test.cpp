// The tables of the numbers drawn: their columns, and JSON holding the
// numbers of the TSV for each display, with the classes or variables named.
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

// Runs one display from creation to finish() and returns its text. make is a factory taking stream
// and format, so the same fill can be drawn once as TSV and once as JSON and the two compared.
std::string drawn(const Make& make, Format format, const std::function<void(DisplayTable&)>& fill) {
  char* buf = nullptr;
  std::size_t len = 0;
  std::FILE* f = open_memstream(&buf, &len);
  {
    // The table lives in its own block so that it is destroyed while the stream is still open;
    // fclose comes after, and only then are buf and len read.
    auto table = make(f, format);
    fill(*table);
    table->finish();
  }
  std::fclose(f);
  std::string text(buf, len);
  std::free(buf);
  return text;
}

// Two refreshes of different length: the 45 class is missing from the second, and in the first it
// has an empty label and a count of 0, which must still give a row.
void two_refreshes(DisplayTable& t) {
  displays::BarValue first[] = {{80, "aaa", 3, 5}, {45, "", 0, 2}};
  displays::BarValue second[] = {{80, "aaa", 1, 3}};
  t.bars(100000017, first);
  t.bars(200000000, second);
}

TEST(DisplayTables, BarsRowsPerClassAndRefresh) {
  std::string tsv = drawn(DisplayTable::for_bars, Format::kTsv, two_refreshes);
  EXPECT_EQ(tsv,
            "time\tclass\tsize\tlabel\tcount\tmax_mark\n"
            "100000017\t0080aaa\t80\taaa\t3\t5\n"
            "100000017\t0045---\t45\t\t0\t2\n"
            "200000000\t0080aaa\t80\taaa\t1\t3\n");
  // One group column: JSON holds the time once per refresh with its bars nested under it, and
  // json_as_tsv repeats that time on each bar, so two refreshes become three rows again.
  Shape shape{{"time", "class", "size", "label", "count", "max_mark"}, 1, "refreshes", "bars"};
  EXPECT_EQ(testing_tables::json_as_tsv(drawn(DisplayTable::for_bars, Format::kJson, two_refreshes),
                                        shape),
            tsv);
}

TEST(DisplayTables, TraceAndDiversityNameWhatTheyPlot) {
  auto trace = [](std::FILE* f, Format format) {
    return DisplayTable::for_trace(f, format, "0080aaa", "0045---");
  };
  auto points = [](DisplayTable& t) {
    t.trace_point(0, 1, 0);
    // A count of -1 has to come through as it is, not as 0 or an empty field.
    t.trace_point(5000001, 2, -1);
  };
  std::string tsv = drawn(trace, Format::kTsv, points);
  EXPECT_EQ(tsv, "time\tx_count\ty_count\n0\t1\t0\n5000001\t2\t-1\n");
  auto doc = nlohmann::json::parse(drawn(trace, Format::kJson, points));
  EXPECT_EQ(doc["x"], "0080aaa");
  EXPECT_EQ(doc["y"], "0045---");
  // With no group columns the points are a plain list at the top of the document; the names of x
  // and y stand beside it and are checked apart, since the TSV lacks them.
  EXPECT_EQ(
      testing_tables::json_as_tsv(doc.dump(), {{"time", "x_count", "y_count"}, 0, "", "points"}),
      tsv);

  auto records = [](DisplayTable& t) {
    t.diversity_point(5e8, 5e8, 0.25);
    t.diversity_point(1.5e9, 1.5e9, 0.125);
  };
  // The same variable on both axes would give two columns of one name, and in JSON two equal keys,
  // hence the x_ and y_ prefixes expected below. Large times must print in full, 5e8 as 500000000.
  auto same = [](std::FILE* f, Format format) {
    return DisplayTable::for_diversity(f, format, "GenoDiv", "GenoDiv");
  };
  EXPECT_EQ(drawn(same, Format::kCsv, records),
            "time,x_GenoDiv,y_GenoDiv\n500000000,500000000,0.25\n1500000000,1500000000,0.125\n");
  auto two = [](std::FILE* f, Format format) {
    return DisplayTable::for_diversity(f, format, "Time", "SizeDiv");
  };
  doc = nlohmann::json::parse(drawn(two, Format::kJson, records));
  // 0.125 is exact in binary, so plain equality is enough.
  EXPECT_EQ(doc["records"][1]["SizeDiv"], 0.125);
  EXPECT_EQ(doc["records"][1]["Time"], 1.5e9);
  EXPECT_EQ(doc["x"], "Time");
}

}  // namespace
}  // namespace tables
