// --provenance FILE.json: what a table was made from, so that a table in a
// paper can be traced to its run: quorin's version, the command line, the
// tags, and each input file's name, size and SHA-256 as it was read
// (platform/files/input_record.h). Written through the output rule beside
// the table, and only when the table is.
#pragma once

#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/files/output_file.h"

namespace cli {

// The record of the inputs read since files::input_record_start().
nlohmann::ordered_json provenance_record(const std::vector<std::string>& command_line);

// The provenance file of one command: opened and filled before the table
// it describes is committed, committed after it.
class ProvenanceOutput {
 public:
  // Writes the record into path's temporary: false when it cannot be.
  bool write(const std::string& path, const std::vector<std::string>& command_line);
  bool commit() { return file_.commit(); }

 private:
  files::OutputFile file_;  // the record, through its temporary where it is a file
};

}  // namespace cli
