// The one path resolver. A drive letter maps to the start directory so that
// the compiled-in defaults open a run directory laid out under it.
#include "paths.h"

#include <unistd.h>

#include <cctype>
#include <climits>

namespace files {
namespace {

std::string start_dir = ".";  // what "c:" stands for; set by record_start_dir

bool has_drive(std::string_view p) {
  return p.size() >= 2 && std::isalpha(static_cast<unsigned char>(p[0])) && p[1] == ':';
}

}  // namespace

void record_start_dir() {
  char buf[PATH_MAX];
  if (getcwd(buf, sizeof buf) != nullptr) {
    start_dir = buf;
  }
}

std::string resolve(std::string_view dos_path) {
  std::string out;
  if (has_drive(dos_path)) {
    out = start_dir;
    dos_path.remove_prefix(2);
    if (dos_path.empty() || (dos_path[0] != '\\' && dos_path[0] != '/')) {
      out += '/';
    }
  }
  for (char c : dos_path) {
    out += (c == '\\') ? '/' : c;
  }
  return out;
}

std::string join(std::string_view dir, std::string_view name) {
  std::string joined(dir);
  joined += '/';
  joined += name;
  return resolve(joined);
}

std::string series_file(std::string_view dir, std::string_view base, int number) {
  std::string name(base);
  name += '.';
  name += std::to_string(number);
  return join(dir, name);
}

bool directory_exists(std::string_view dos_path) {
  char here[PATH_MAX];
  if (getcwd(here, sizeof here) == nullptr) {
    return false;
  }
  if (chdir(resolve(dos_path).c_str()) != 0) {
    return false;
  }
  return chdir(here) == 0;
}

}  // namespace files
