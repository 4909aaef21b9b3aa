// A scratch directory per test, removed afterwards, with a helper that
// writes a file into it.
#pragma once

#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <string>

namespace displays_test {

class ScratchDir {
 public:
  ScratchDir() {
    // Unique per run, so the same test running in two builds at once (or
    // twice in one) never shares its files.
    std::string pattern = (std::filesystem::temp_directory_path() / "quorin-displays-XXXXXX").string();
    if (mkdtemp(pattern.data()) == nullptr) {
      ADD_FAILURE() << "cannot create a scratch directory";
    }
    path_ = pattern;
  }
  ~ScratchDir() { std::filesystem::remove_all(path_); }
  std::string str() const { return path_.string(); }
  void write(const std::string& name, const std::string& content) const {
    std::ofstream(path_ / name, std::ios::binary) << content;
  }

 private:
  std::filesystem::path path_;
};

}  // namespace displays_test
