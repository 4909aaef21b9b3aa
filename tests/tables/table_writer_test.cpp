// The table writer: CSV quoting and TSV escaping of awkward texts, the JSON
// document's shape with and without groups, numbers staying numbers, and
// the formats named on the command line or by a file's extension.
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
                    const std::function<void(TableWriter&)>& fill,
                    const nlohmann::json& head = nlohmann::json::object()) {
  // Since fill returns nothing, the lambda supplies the true that table_text's callback hands
  // back, and each test only has to write groups and rows.
  return testing_tables::table_text(
      format, shape,
      [&](TableWriter& w) {
        fill(w);
        return true;
      },
      head);
}

// The leading 7 puts a separator before the text, so even an empty text leaves a visible mark:
// "7," in CSV.
std::string one_text_row(Format format, std::string_view text) {
  return written(format, Shape{{"n", "text"}}, [&](TableWriter& w) { w.row({7, text}); });
}

TEST(TableWriter, QuotesAndEscapesAwkwardTexts) {
  // CSV wraps a field in quotes when it holds a comma, quote, line feed or carriage return, and
  // doubles inner quotes; tabs and backslashes pass unchanged. TSV never quotes: tab, line feed,
  // carriage return and backslash each become a two-character escape. Doubling the backslash keeps
  // a literal backslash followed by n distinct from an escaped line feed.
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
  EXPECT_EQ(written(Format::kCsv, Shape{{"a,b", "c"}}, [](TableWriter&) {}), "\"a,b\",c\n");
}

// The 2 makes the first two columns group keys, so group() takes those values and row() only the
// remaining three. In JSON, "blocks" names the array of groups and "records" the array of rows
// inside each.
const Shape kBlocks{{"window_start", "update", "class", "max", "share"}, 2, "blocks", "records"};

// A row belongs to the latest group() call, so the order of calls matters. The middle key,
// 5000000000, does not fit in 32 bits.
void two_blocks(TableWriter& w) {
  w.group({std::uint64_t{0}, 100});
  w.row({"0080aaa", 12, 0.5});
  w.row({"0045---", -3, 1e-7});
  w.group({std::uint64_t{5000000000}, 100});  // an empty group
  w.group({std::uint64_t{0}, 0});
  w.row({"0080aaa", 2147483647, 2.0});
}

// Keys are written only along with a row, so the empty group leaves no line and 5000000000 is
// absent from the text. Doubles come out in short form: 2.0 as 2.
TEST(TableWriter, GroupKeysLeadEveryTextRow) {
  EXPECT_EQ(written(Format::kTsv, kBlocks, two_blocks),
            "window_start\tupdate\tclass\tmax\tshare\n"
            "0\t100\t0080aaa\t12\t0.5\n"
            "0\t100\t0045---\t-3\t1e-07\n"
            "0\t0\t0080aaa\t2147483647\t2\n");
}

TEST(TableWriter, JsonHoldsGroupsWithTheirRowsAndNumbersAsNumbers) {
  auto doc = nlohmann::json::parse(written(Format::kJson, kBlocks, two_blocks));
  ASSERT_EQ(doc["blocks"].size(), 3u);
  const auto& first = doc["blocks"][0];
  EXPECT_EQ(first["window_start"], 0);
  EXPECT_EQ(first["update"], 100);
  ASSERT_EQ(first["records"].size(), 2u);
  EXPECT_EQ(first["records"][1]["class"], "0045---");
  // The type needs its own check because the json equality below would also accept -3.0.
  EXPECT_TRUE(first["records"][1]["max"].is_number_integer());
  EXPECT_EQ(first["records"][1]["max"], -3);
  EXPECT_DOUBLE_EQ(first["records"][1]["share"].get<double>(), 1e-7);
  EXPECT_FALSE(first["records"][0].contains("window_start"));
  // Unlike the text formats, JSON keeps the group that has no rows.
  EXPECT_EQ(doc["blocks"][1]["window_start"], 5000000000);
  EXPECT_TRUE(doc["blocks"][1]["records"].empty());
  EXPECT_EQ(doc["blocks"][2]["records"][0]["max"], 2147483647);
}

TEST(TableWriter, JsonWithoutGroupsHasHeadAndRowDetails) {
  nlohmann::json head = {{"genome", "0080aaa"}, {"size", 80}};
  // The inner braces build a two-element array, which the check on index 1 relies on.
  nlohmann::json detail = {{"window", {"abc", "a+c"}}};
  auto text = written(
      Format::kJson, Shape{{"locus", "mnemonic"}, 0, "", "templates"},
      [&](TableWriter& w) {
        // The detail's keys join this row's own object beside its columns; the next row passes
        // none and must not inherit them.
        w.row({3, "jmp \"x\""}, &detail);
        w.row({9, "call"});
      },
      head);
  auto doc = nlohmann::json::parse(text);
  EXPECT_EQ(doc["genome"], "0080aaa");
  EXPECT_EQ(doc["size"], 80);
  ASSERT_EQ(doc["templates"].size(), 2u);
  EXPECT_EQ(doc["templates"][0]["mnemonic"], "jmp \"x\"");
  EXPECT_EQ(doc["templates"][0]["window"][1], "a+c");
  EXPECT_FALSE(doc["templates"][1].contains("window"));
  // With no rows and the default empty head, the document still holds its row array.
  EXPECT_EQ(nlohmann::json::parse(
                written(Format::kJson, Shape{{"a"}, 0, "", "rows"}, [](TableWriter&) {})),
            nlohmann::json({{"rows", nlohmann::json::array()}}));
}

TEST(TableWriter, FormatsByNameAndByExtension) {
  EXPECT_EQ(format_named("tsv"), Format::kTsv);
  EXPECT_EQ(format_named("csv"), Format::kCsv);
  EXPECT_EQ(format_named("json"), Format::kJson);
  // Format names are case-sensitive.
  EXPECT_EQ(format_named("JSON"), std::nullopt);
  EXPECT_EQ(format_of_path("out/bars.csv"), Format::kCsv);
  EXPECT_EQ(format_of_path("a.b.json"), Format::kJson);
  EXPECT_EQ(format_of_path("counts.tsv"), Format::kTsv);
  // The last dot decides the extension, as "a.b.json" shows, but a name that is nothing except a
  // dot and a suffix has none.
  EXPECT_EQ(format_of_path(".tsv"), std::nullopt);
  EXPECT_EQ(format_of_path("bars.txt"), std::nullopt);
  EXPECT_EQ(format_of_path("bars"), std::nullopt);
}

}  // namespace
}  // namespace tables
