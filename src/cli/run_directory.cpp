// Looked up once, when the command line is parsed: what a command then
// reads, writes and names in its messages is the resolved path.
#include "cli/run_directory.h"

#include <filesystem>
#include <system_error>

namespace cli {

DirectoryKind directory_kind(std::string_view metavariable) {
  if (metavariable == "DIR" || metavariable == "RUNDIR") {
    return DirectoryKind::run;
  }
  if (metavariable == "GBDIR" || metavariable == "GDIR") {
    return DirectoryKind::genebank;
  }
  return DirectoryKind::none;
}

std::string resolve_directory(const std::string& path, DirectoryKind kind) {
  if (kind == DirectoryKind::none || path.empty()) {
    return path;
  }
  const std::filesystem::path inner =
      std::filesystem::path(path) / "ovrana" / (kind == DirectoryKind::run ? "rd" : "gb");
  std::error_code error;
  return std::filesystem::is_directory(inner, error) ? inner.string() : path;
}

}  // namespace cli
