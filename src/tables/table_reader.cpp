// A character at a time through stdio's buffer: tables are read once, in
// order, and this keeps one loop for both formats' rules.
#include "tables/table_reader.h"

namespace tables {

int TextTableReader::peek() {
  int c = getc_unlocked(in_);
  if (c != EOF) {
    std::ungetc(c, in_);
  }
  return c;
}

bool TextTableReader::next() {
  raw_.clear();
  fields_.assign(1, std::string());
  cut_ = false;
  line_ = next_line_;
  const char sep = format_ == Format::kTsv ? '\t' : ',';
  bool quoted = false;     // CSV: inside a quoted field
  bool escape = false;     // TSV: after a backslash
  bool was_quote = false;  // CSV: the last character was a closing-or-doubled quote
  int c;
  while ((c = getc_unlocked(in_)) != EOF) {
    const char ch = static_cast<char>(c);
    raw_ += ch;
    std::string& field = fields_.back();
    if (format_ == Format::kTsv && escape) {
      escape = false;
      field += ch == 't' ? '\t' : ch == 'n' ? '\n' : ch == 'r' ? '\r' : ch;
      continue;
    }
    if (format_ == Format::kCsv && ch == '"') {
      if (quoted) {
        quoted = false;
        was_quote = true;
      } else {
        if (was_quote) {
          field += '"';  // a doubled quote inside a quoted field
        }
        quoted = true;
        was_quote = false;
      }
      continue;
    }
    was_quote = false;
    if (ch == '\n') {
      ++next_line_;
    }
    if (quoted) {
      field += ch;
    } else if (format_ == Format::kTsv && ch == '\\') {
      escape = true;
    } else if (ch == sep) {
      fields_.emplace_back();
    } else if (ch == '\n') {
      return true;
    } else if (ch == '\r' && peek() == '\n') {
      // A line ending of another program's CSV, not part of the field.
    } else {
      field += ch;
    }
  }
  cut_ = !raw_.empty();
  return !raw_.empty();
}

}  // namespace tables
