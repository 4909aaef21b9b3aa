// The tables quorin writes for other programs: rows of named columns as TSV,
// CSV or a JSON array of flat records, the shapes that pandas' and R's
// default readers take in one call. Rows are written as they come, so a long
// table (the counts of a whole run) never has to be held; JSON is streamed
// too, its brackets by hand and every name and value through the JSON
// library. Start at TableWriter.
#pragma once

#include <cstdint>
#include <cstdio>
#include <initializer_list>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

namespace tables {

enum class Format { kTsv, kCsv, kJson };

// "tsv", "csv" or "json"; nothing for any other name.
std::optional<Format> format_named(std::string_view name);
// By the path's extension: ".tsv", ".csv" or ".json"; nothing otherwise.
std::optional<Format> format_of_path(std::string_view path);

// One value of a row: an integer, a real number, a text, true or false, or
// nothing (an empty field; null in JSON). Texts are viewed, not copied: they
// must outlive the call they are passed to.
struct Cell {
  enum class Kind { kInt, kReal, kText, kBool, kNone };
  Kind kind;
  std::int64_t i = 0;
  double d = 0;
  std::string_view s;

  Cell(std::int64_t v) : kind(Kind::kInt), i(v) {}
  Cell(std::int32_t v) : kind(Kind::kInt), i(v) {}
  Cell(std::uint32_t v) : kind(Kind::kInt), i(v) {}
  Cell(std::uint64_t v) : kind(Kind::kInt), i(static_cast<std::int64_t>(v)) {}
  Cell(double v) : kind(Kind::kReal), d(v) {}
  Cell(std::string_view v) : kind(Kind::kText), s(v) {}
  Cell(const char* v) : kind(Kind::kText), s(v) {}
  Cell(const std::string& v) : kind(Kind::kText), s(v) {}
  Cell(bool v) : kind(Kind::kBool), i(v ? 1 : 0) {}
  Cell(std::nullopt_t) : kind(Kind::kNone) {}
};
using Cells = std::initializer_list<Cell>;

// How the rows of a table are laid out. Every line (every JSON record) holds
// all the columns; the first group_columns of them are the keys of a group
// (a window of a replay, the genome a listing is of), given once per group
// and repeated on each of its rows. JSON is [{COLUMN: v, ...}, ...].
struct Shape {
  std::vector<std::string> columns;  // the header line, group keys first
  std::size_t group_columns = 0;     // how many leading columns are group keys
};

class TableWriter {
 public:
  // Nothing is written before the first group or row, so a table refused
  // early leaves nothing. The tags of table_tags (tables/table_tags.h) come
  // first in every line and record; a table with a column named as a tag
  // writes nothing at all and says why in table_tags.clash.
  TableWriter(std::FILE* out, Format format, Shape shape);
  TableWriter(const TableWriter&) = delete;
  TableWriter& operator=(const TableWriter&) = delete;

  // Starts a group with its keys, one per group column; the rows that follow
  // belong to it. A group without rows writes nothing.
  void group(Cells keys);
  // One row of the columns after the group keys. extra: members that JSON
  // adds to the row's record (its parts, nested); TSV and CSV leave them out.
  void row(Cells cells, const nlohmann::json* extra = nullptr);
  // The same for a row built at run time.
  void row(std::span<const Cell> cells, const nlohmann::json* extra = nullptr);
  // Ends the table (closes the JSON array). Called once, after the rows.
  void finish();
  // Sends what has been written so far on, for a reader that watches the
  // table grow.
  void flush() { std::fflush(out_); }

 private:
  void start();
  void header_line();
  void put_text(std::string_view text);
  void put_cell(const Cell& c);
  void put_json_cell(const Cell& c);

  std::FILE* out_;                       // where the table goes
  Format format_;                        // how
  Shape shape_;                          // its columns
  bool started_ = false;                 // the header or the array's start is out
  std::vector<std::string> json_names_;  // each column's JSON name and ": "
  std::vector<std::string> keys_;        // the current group's keys as written text
  bool first_row_ = true;                // no row written yet
  std::string buf_;                      // the line being built
  std::string tag_prefix_;               // the tags as each line or record opens with them
  bool refused_ = false;                 // a tag names a column: nothing is written
};

// The version of the JSON library the tables are written with.
std::string json_library_version();

}  // namespace tables
