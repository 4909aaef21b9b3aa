// The SHA-256 of each input of a report: the provenance a reader of the
// page checks the files against. The report records its inputs as their
// readers read them; a file no reader hashed is read once more from its
// start.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace report {

struct InputHash {
  std::string path;  // as the report names it
  std::uint64_t size = 0;
  std::string sha256;  // lower-case hexadecimal; empty when the file cannot be read
};

std::vector<InputHash> hash_inputs(const std::vector<std::string>& paths);

}  // namespace report
