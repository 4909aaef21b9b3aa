// Tables of one kind from many runs joined into one (quorin merge): the
// rows of each file in turn under one header. Streamed: a file is read a
// line at a time (a JSON file a record at a time is not possible with the
// JSON library, so a file at a time), so memory does not grow with the
// number of files. Every file's header, format and ending are checked
// before anything is written. Start at merge_tables.
#pragma once

#include <cstdio>
#include <optional>
#include <string>
#include <vector>

#include "tables/table_writer.h"

namespace tables {

// The format the tables are in: format when given, else the first file's
// extension. Nothing for a first file without .tsv, .csv or .json.
std::optional<Format> merge_format(const std::vector<std::string>& paths,
                                   std::optional<Format> format);

// Writes the tables at paths, all in format (format_given: as --format
// says, else as the first file's name says), as one table on out: "" when
// done, else the message for the first file refused ("runs/r2.tsv: its
// columns differ from runs/r1.tsv's", "runs/r3.csv cut short inside a
// row"). Checks every file's format, header and last line before it
// writes a byte; rows with more or fewer fields than the header are found
// as they are copied.
std::string merge_tables(const std::vector<std::string>& paths,
                         Format format,
                         bool format_given,
                         std::FILE* out);

}  // namespace tables
