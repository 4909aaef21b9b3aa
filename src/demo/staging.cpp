// Renames only, never copies: the hidden directory is made on the file
// system of dir/ovrana, so every step of install() is one rename(2).
#include "demo/staging.h"

#include <stdlib.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <system_error>
#include <vector>

#include "demo/run.h"
#include "platform/files/paths.h"

namespace demo {
namespace {

namespace fs = std::filesystem;

bool renamed(const std::string& from, const std::string& to, std::string& error) {
  if (std::rename(from.c_str(), to.c_str()) == 0) {
    return true;
  }
  error = "cannot move " + from + " to " + to + ": " + std::strerror(errno);
  return false;
}

}  // namespace

// An empty root_ means open() never got as far as making a directory, so there is nothing to
// remove. The error_code overload keeps a failed removal from throwing out of the destructor.
RunStaging::~RunStaging() {
  if (!root_.empty()) {
    std::error_code ec;
    fs::remove_all(root_, ec);
  }
}

bool RunStaging::open(const std::string& dir, std::string& error) {
  dir_ = dir;
  const std::string ovrana = files::join(dir, "ovrana");
  std::error_code ec;
  // Settled once here, because install() chooses between one rename and a merge by it.
  beside_ = !fs::exists(ovrana, ec);
  const std::string parent = beside_ ? dir : ovrana;
  fs::create_directories(parent, ec);
  if (ec) {
    error = "cannot create directory " + parent + ": " + ec.message();
    return false;
  }
  // mkdtemp writes the chosen name over the X's, so it needs this writable copy; root_ takes the
  // name only on success.
  std::string pattern = files::join(parent, beside_ ? ".ovrana.XXXXXX" : ".demo.XXXXXX");
  if (mkdtemp(pattern.data()) == nullptr) {
    error = "cannot create a directory in " + parent + ": " + std::strerror(errno);
    return false;
  }
  root_ = pattern;
  return true;
}

bool RunStaging::install(std::string& error) {
  // One rename brings in rd and gb together, so no reader sees one without the other.
  if (beside_) {
    return renamed(files::join(root_, "ovrana"), files::join(dir_, "ovrana"), error);
  }
  const struct {
    std::string made, target;
  } parts[] = {{run_dir(root_), run_dir(dir_)}, {genebank_dir(root_), genebank_dir(dir_)}};
  for (const auto& part : parts) {
    std::error_code ec;
    // With rd present but gb absent, for example, rd is merged file by file and gb moves whole.
    if (!fs::exists(part.target, ec)) {
      if (!renamed(part.made, part.target, error)) {
        return false;
      }
      continue;
    }
    std::vector<std::string> names;  // all of them first: the loop empties the directory
    for (const auto& entry : fs::directory_iterator(part.made, ec)) {
      names.push_back(entry.path().filename().string());
    }
    // A directory that cannot be opened gives an empty loop, so ec tells it from one with no
    // files.
    if (ec) {
      error = "cannot read " + part.made + ": " + ec.message();
      return false;
    }
    for (const std::string& name : names) {
      if (!renamed(files::join(part.made, name), files::join(part.target, name), error)) {
        return false;
      }
    }
  }
  return true;
}

}  // namespace demo
