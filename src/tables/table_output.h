// Where a table goes: standard output, or a file by the rule every output
// follows (platform/files/destination.h): a file is written through a
// temporary and renamed only when the whole table was written, so a failed
// command leaves no half table behind.
#pragma once

#include <cstdio>
#include <string>

#include "platform/files/output_file.h"

namespace tables {

class TableOutput {
 public:
  // path empty or "-": standard output. False when the output cannot be
  // created or opened.
  bool open(const std::string& path);
  std::FILE* stream() const;
  // Flushes and, for a file, renames it into place. False on any write
  // error; a file is then left as it was before.
  bool commit();
  // What to name in a message: the file (as files::resolve names it), or
  // "standard output".
  std::string name() const;

 private:
  std::string path_;        // the output as the user named it, empty for standard output
  files::OutputFile file_;  // the output, through its temporary where it is a file
};

// "cannot write " and the name.
std::string cannot_write(const TableOutput& out);

}  // namespace tables
