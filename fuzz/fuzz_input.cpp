// The work directory lives under TMPDIR and is removed at exit, so that a
// long fuzz run leaves nothing behind and runs of two targets never meet.
#include "fuzz_input.h"

#include <dirent.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>

namespace fuzz {
namespace {

std::string make_dir() {
  const char* tmp = std::getenv("TMPDIR");
  std::string templ = std::string(tmp != nullptr && *tmp != '\0' ? tmp : "/tmp") + "/quorin-fuzz.XXXXXX";
  if (mkdtemp(templ.data()) == nullptr) {
    std::perror("quorin fuzz: mkdtemp");
    std::abort();
  }
  return templ;
}

void remove_dir() {
  clear_work_dir();
  rmdir(work_dir().c_str());
}

}  // namespace

std::vector<std::string_view> split_files(const std::uint8_t* data,
                                          std::size_t size,
                                          std::size_t max_files) {
  std::string_view rest(reinterpret_cast<const char*>(data), size);
  std::vector<std::string_view> parts;
  while (parts.size() + 1 < max_files) {
    std::size_t at = rest.find(kNextFile);
    if (at == std::string_view::npos) {
      break;
    }
    parts.push_back(rest.substr(0, at));
    rest.remove_prefix(at + kNextFile.size());
  }
  parts.push_back(rest);
  return parts;
}

const std::string& work_dir() {
  // Never destroyed, so that remove_dir can still use it at exit.
  static const std::string* dir = [] {
    auto* d = new std::string(make_dir());
    std::atexit(remove_dir);
    return d;
  }();
  return *dir;
}

void clear_work_dir() {
  DIR* d = opendir(work_dir().c_str());
  if (d == nullptr) {
    return;
  }
  while (dirent* e = readdir(d)) {
    std::string name = e->d_name;
    if (name != "." && name != "..") {
      unlink((work_dir() + "/" + name).c_str());
    }
  }
  closedir(d);
}

void remove_file(const std::string& name) {
  unlink((work_dir() + "/" + name).c_str());
}

bool write_file(const std::string& name, std::string_view contents) {
  std::FILE* f = std::fopen((work_dir() + "/" + name).c_str(), "wb");
  if (f == nullptr) {
    return false;
  }
  bool ok = std::fwrite(contents.data(), 1, contents.size(), f) == contents.size();
  return std::fclose(f) == 0 && ok;
}

}  // namespace fuzz
