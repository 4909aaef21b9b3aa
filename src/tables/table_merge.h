// Tables of one kind from many runs joined into one (quorin merge): the
// rows of each file in turn under one header. Streamed: a TSV or CSV file
// is read a record at a time, a JSON file (which the JSON library parses
// whole) a file at a time, so memory does not grow with the number of
// files. Start at merge_tables.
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
// row"). Every file is read through and checked (format, header, every
// row's fields, the ending) before a byte is written, then read again and
// copied: a refused merge leaves nothing, on standard output too.
std::string merge_tables(const std::vector<std::string>& paths,
                         Format format,
                         bool format_given,
                         std::FILE* out);

}  // namespace tables
