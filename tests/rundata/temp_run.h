// A run directory made for one test, removed afterwards, and small file
// helpers; shared by the rundata and summary tests.
#pragma once

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

namespace testing_run {

class TempRun {
 public:
  TempRun() {
    std::string tmpl = (std::filesystem::temp_directory_path() / "quorin-run-XXXXXX").string();
    dir_ = mkdtemp(tmpl.data());
  }
  ~TempRun() { std::filesystem::remove_all(dir_); }
  TempRun(const TempRun&) = delete;
  TempRun& operator=(const TempRun&) = delete;

  const std::string& dir() const { return dir_; }
  std::string path(const std::string& name) const { return dir_ + "/" + name; }

  void write(const std::string& name, const std::string& text) const {
    std::ofstream(path(name), std::ios::binary) << text;
  }
  std::string read(const std::string& name) const {
    std::ifstream in(path(name), std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
  }
  bool exists(const std::string& name) const { return std::filesystem::exists(path(name)); }
  // Every entry of the directory, for checking that nothing was left behind.
  int entries() const {
    int n = 0;
    for ([[maybe_unused]] const auto& e : std::filesystem::directory_iterator(dir_)) {
      ++n;
    }
    return n;
  }

 private:
  std::string dir_;
};

}  // namespace testing_run
