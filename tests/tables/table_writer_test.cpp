// The table writer: CSV quoting and TSV escaping of awkward texts, JSON as
// an array of flat records with and without groups, numbers and truth
// values staying what they are, and the formats named on the command line
// or by a file's extension.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "table_text.h"
#include "tables/table_writer.h"

namespace tables {
namespace {

// What a table written by fill comes out as.
std::string written(Format format,
                    const Shape& shape,
                    const std::function<void(TableWriter&)>& fill) {
  // Returning true makes table_text call finish(), so these tests see completed tables, even when
  // fill writes no row.
  return testing_tables::table_text(format, shape, [&](TableWriter& w) {
    fill(w);
    return true;
  });
}

// The number 7 in front puts a separator before the text, so an empty text still shows as "7," in
// CSV.
std::string one_text_row(Format format, std::string_view text) {
  return written(format, Shape{{"n", "text"}}, [&](TableWriter& w) { w.row({7, text}); });
}

// CSV quotes a field holding a comma, a quote or a line break, doubles inner quotes and keeps the
// break raw. TSV adds no quotes but writes tab, line break, carriage return and backslash as
// escapes. So a tab is left alone in CSV and a comma in TSV.
TEST(TableWriter, QuotesAndEscapesAwkwardTexts) {
  struct Case {
    const char* text;
    const char* csv;
    const char* tsv;
  } cases[] = {
      {"plain", "7,plain", "7\tplain"},
      {"a,b", "7,\"a,b\"", "7\ta,b"},
      {"say \"hi\"", "7,\"say \"\"hi\"\"\"", "7\tsay \"hi\""},
      {"two\nlines", "7,\"two\nlines\"", "7\ttwo\\nlines"},
      {"cr\rhere", "7,\"cr\rhere\"", "7\tcr\\rhere"},
      {"tab\there", "7,tab\there", "7\ttab\\there"},
      {"back\\slash", "7,back\\slash", "7\tback\\\\slash"},
      {"", "7,", "7\t"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(one_text_row(Format::kCsv, c.text), std::string("n,text\n") + c.csv + "\n") << c.text;
    EXPECT_EQ(one_text_row(Format::kTsv, c.text), std::string("n\ttext\n") + c.tsv + "\n")
        << c.text;
  }
}

TEST(TableWriter, HeaderNamesAreQuotedLikeFields) {
  // The fill writes nothing, so the header has to come out without any row.
  EXPECT_EQ(written(Format::kCsv, Shape{{"a,b", "c"}}, [](TableWriter&) {}), "\"a,b\",c\n");
}

// The 2 makes window and whole_run the group keys: group() gives their values, and each row()
// gives just the remaining three.
const Shape kBlocks{{"window", "whole_run", "taxon", "count_max", "share"}, 2};

void two_blocks(TableWriter& w) {
  w.group({1, false});
  w.row({"0080aaa", 12, 0.5});
  w.row({"0045---", -3, 1e-7});
  // The key is above the 32-bit range, and since no row follows before the next group, 5000000000
  // must not show up in the output.
  w.group({std::uint64_t{5000000000}, false});  // an empty group
  w.group({0, true});
  w.row({"0080aaa", 2147483647, 2.0});
}

// Keys are repeated on each row of their group. Doubles come out in short form: 2.0 as 2 and 1e-7
// as 1e-07.
TEST(TableWriter, GroupKeysLeadEveryTextRow) {
  EXPECT_EQ(written(Format::kTsv, kBlocks, two_blocks),
            "window\twhole_run\ttaxon\tcount_max\tshare\n"
            "1\tfalse\t0080aaa\t12\t0.5\n"
            "1\tfalse\t0045---\t-3\t1e-07\n"
            "0\ttrue\t0080aaa\t2147483647\t2\n");
}

TEST(TableWriter, JsonIsAnArrayOfFlatRecordsWithNumbersAsNumbers) {
  auto doc = nlohmann::json::parse(written(Format::kJson, kBlocks, two_blocks));
  ASSERT_TRUE(doc.is_array());
  // Three groups but three rows: two from the first, none from the empty one, one from the last.
  ASSERT_EQ(doc.size(), 3u);
  EXPECT_EQ(doc[1], nlohmann::json::parse(R"({"window": 1, "whole_run": false,
      "taxon": "0045---", "count_max": -3, "share": 1e-7})"));
  // The JSON library compares numbers across types, so -3 would equal -3.0 above; the integer type
  // needs its own check.
  EXPECT_TRUE(doc[1]["count_max"].is_number_integer());
  EXPECT_EQ(doc[2]["whole_run"], true);
  EXPECT_EQ(doc[2]["count_max"], 2147483647);
}

// The members of detail join the row's own record at the top level, so window sits beside locus
// and mnemonic. The second row passes no detail and must not inherit the first one's.
TEST(TableWriter, JsonNestsOnlyTheRowsParts) {
  nlohmann::json detail = {{"window", {{"start", 3}, {"probe", "a+c"}}}};
  auto text = written(Format::kJson, Shape{{"locus", "mnemonic"}}, [&](TableWriter& w) {
    w.row({3, "jmp \"x\""}, &detail);
    w.row({9, "call"});
  });
  auto doc = nlohmann::json::parse(text);
  ASSERT_EQ(doc.size(), 2u);
  EXPECT_EQ(doc[0]["mnemonic"], "jmp \"x\"");
  EXPECT_EQ(doc[0]["window"]["probe"], "a+c");
  EXPECT_FALSE(doc[1].contains("window"));
  // With no rows the output must still parse, as an empty array.
  EXPECT_EQ(nlohmann::json::parse(written(Format::kJson, Shape{{"a"}}, [](TableWriter&) {})),
            nlohmann::json::array());
}

// Names match in lower case only. For a path the last extension decides, so a.b.json is JSON,
// while .tsv is a bare file name with a leading dot and has no extension.
TEST(TableWriter, FormatsByNameAndByExtension) {
  EXPECT_EQ(format_named("tsv"), Format::kTsv);
  EXPECT_EQ(format_named("csv"), Format::kCsv);
  EXPECT_EQ(format_named("json"), Format::kJson);
  EXPECT_EQ(format_named("JSON"), std::nullopt);
  EXPECT_EQ(format_of_path("out/bars.csv"), Format::kCsv);
  EXPECT_EQ(format_of_path("a.b.json"), Format::kJson);
  EXPECT_EQ(format_of_path("counts.tsv"), Format::kTsv);
  EXPECT_EQ(format_of_path(".tsv"), std::nullopt);
  EXPECT_EQ(format_of_path("bars.txt"), std::nullopt);
  EXPECT_EQ(format_of_path("bars"), std::nullopt);
}

}  // namespace
}  // namespace tables
