// Tables read back as the writer wrote them: every awkward text (tabs, line
// breaks, backslashes, commas, quotes) comes back the same through TSV and
// CSV; a record the file cuts off is told, and records keep their lines.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "tables/table_reader.h"
#include "tables/table_tags.h"
#include "tables/table_writer.h"

namespace {

using tables::Format;
using tables::TextTableReader;

// The text goes in by its size and the stream is rewound, so that a reader starts at the first
// byte. The caller closes the stream, which also deletes the temporary file.
std::FILE* memory_file(const std::string& text) {
  std::FILE* f = std::tmpfile();
  std::fwrite(text.data(), 1, text.size(), f);
  std::rewind(f);
  return f;
}

TEST(TextTableReader, ReadsBackEveryTextTheWriterWrites) {
  const std::vector<std::string> texts = {"plain",  "a\tb",       "two\nlines", "back\\slash",
                                          "co,mma", "say \"hi\"", "",           "cr\r"};
  // Both formats must give back the same strings, though each guards different characters: a tab
  // splits fields in TSV, a comma in CSV.
  for (Format format : {Format::kTsv, Format::kCsv}) {
    std::FILE* f = std::tmpfile();
    {
      tables::TableWriter w(f, format, tables::Shape{{"k", "text"}});
      for (std::size_t i = 0; i < texts.size(); ++i) {
        w.row({static_cast<std::int64_t>(i), texts[i]});
      }
      w.finish();
    }
    // Reading shares the stream the writer filled, so this comes after finish() and after the
    // writer's scope has ended.
    std::rewind(f);
    TextTableReader r(f, format);
    ASSERT_TRUE(r.next());
    EXPECT_EQ(r.fields(), (std::vector<std::string>{"k", "text"}));
    for (std::size_t i = 0; i < texts.size(); ++i) {
      ASSERT_TRUE(r.next()) << i;
      EXPECT_FALSE(r.cut());
      // The empty text is the case to watch: its record still has to split into two fields, the
      // second of them empty.
      ASSERT_EQ(r.fields().size(), 2u) << texts[i];
      EXPECT_EQ(r.fields()[1], texts[i]) << static_cast<int>(format);
    }
    // A text with a line break must count as one record; had it been split, the counts above would
    // slip and a record be left over here.
    EXPECT_FALSE(r.next());
    std::fclose(f);
  }
}

TEST(TextTableReader, TellsACutRecordAndTheLineEachStartsOn) {
  std::FILE* f = memory_file("a,b\n\"x\ny\",1\n2,3\n4,");
  TextTableReader r(f, Format::kCsv);
  std::vector<std::size_t> lines;
  while (r.next()) {
    lines.push_back(r.line());
    EXPECT_EQ(r.cut(), r.line() == 5) << r.raw();
  }
  EXPECT_EQ(lines, (std::vector<std::size_t>{1, 2, 4, 5}));
  std::fclose(f);
}

TEST(RunName, IsTheDirectoryAboveTheSimulatorsLayoutElseTheLastName) {
  // Paths with nothing usable above the layout, such as ovrana/rd, fall back to the working
  // directory, whose name is known only at run time.
  const std::string here = std::filesystem::current_path().filename().string();
  const std::pair<std::string, std::string> cases[] = {
      {"sweep/r07/ovrana/rd", "r07"},
      {"r07/ovrana/gb/", "r07"},
      {"/data/run3", "run3"},
      {"run3/./", "run3"},
      {"ovrana/rd", here},
      {".", here},
      {"c:\\ovrana\\rd", here},
      {"/", "/"},
  };
  for (const auto& [dir, name] : cases) {
    EXPECT_EQ(tables::run_name_of(dir), name) << dir;
  }
}

TEST(TableTags, RefuseWhatIsNotAKeyAndAValueOnce) {
  const std::pair<std::vector<std::string>, const char*> cases[] = {
      {{"seed7"}, "--tag seed7 is not KEY=VALUE"},
      {{"=7"}, "--tag =7 is not KEY=VALUE"},
      {{"se-ed=7"}, "--tag se-ed=7: a KEY is letters, digits and _"},
      {{"seed=7", "seed=8"}, "--tag seed is given twice"},
      {{"seed=7", "run=auto", "empty="}, ""},
  };
  // The accepted case stays last, because the checks after the loop read the tags it leaves in the
  // shared table_tags. An empty message means the tags were taken.
  for (const auto& [given, message] : cases) {
    EXPECT_EQ(tables::set_table_tags(given, "x/r2/ovrana/rd"), message) << given.front();
  }
  ASSERT_EQ(tables::table_tags.tags.size(), 3u);
  // The value auto for run is replaced by the run name of the directory: x/r2/ovrana/rd gives r2.
  EXPECT_EQ(tables::table_tags.tags[1].value, "r2");
  EXPECT_EQ(tables::tag_clash({"window", "seed"}), "tag seed is a column of the table");
  // The tags are global state, so they are cleared before another test writes a table.
  tables::reset_table_tags();
}

}  // namespace
