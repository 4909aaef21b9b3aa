// Tables read back, as quorin writes them (table_writer.h): a TSV or CSV
// file a record at a time, its raw text (for a copy) and its fields with
// TSV's escapes and CSV's quotes undone (for their values). The one parser
// of both text formats; merge and the comparison figures read through it.
// Start at TextTableReader::next.
#pragma once

#include <cstdio>
#include <string>
#include <vector>

#include "tables/table_writer.h"

namespace tables {

class TextTableReader {
 public:
  // Reads from in (not owned), in format kTsv or kCsv.
  TextTableReader(std::FILE* in, Format format) : in_(in), format_(format) {}

  // The next record: its text as it stands in the file, line break
  // included (a CSV record may hold breaks inside quotes), and its fields.
  // False at the end of the file. cut() tells whether the file ended
  // inside the record, without its line break.
  bool next();
  const std::string& raw() const { return raw_; }
  const std::vector<std::string>& fields() const { return fields_; }
  bool cut() const { return cut_; }
  // The line the last record started on, from 1.
  std::size_t line() const { return line_; }

 private:
  int peek();

  std::FILE* in_;                    // the table
  Format format_;                    // kTsv or kCsv
  std::string raw_;                  // the record as read
  std::vector<std::string> fields_;  // its values
  bool cut_ = false;                 // the file ended inside it
  std::size_t line_ = 0;             // where it started
  std::size_t next_line_ = 1;        // where the next one starts
};

}  // namespace tables
