// The SHA-256 of each input of a report, read once more from its start:
// the provenance a reader of the page checks the files against. Kept in
// one function, apart from the report, so that it can give way to hashes
// taken by the readers themselves as they read.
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
