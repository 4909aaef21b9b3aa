// The one path resolver. A drive letter maps to the start directory so that
// the compiled-in defaults open a run directory laid out under it.
#include "paths.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cctype>
#include <climits>
#include <utility>

namespace files {
namespace {

std::string start_dir = ".";  // what "c:" stands for; set by record_start_dir

// "c:\..." or "c:/...": one letter, a colon and a separator. Anything else
// ("x:run", "c:") is a Unix name that happens to hold a colon.
bool has_drive(std::string_view p) {
  return p.size() >= 3 && std::isalpha(static_cast<unsigned char>(p[0])) && p[1] == ':' &&
         (p[2] == '\\' || p[2] == '/');
}

}  // namespace

void record_start_dir() {
  char buf[PATH_MAX];
  if (getcwd(buf, sizeof buf) != nullptr) {
    start_dir = buf;
  }
}

void set_drive_dir(std::string dir) {
  start_dir = std::move(dir);
}

std::string resolve(std::string_view dos_path) {
  std::string out;
  if (has_drive(dos_path)) {
    out = start_dir;
    dos_path.remove_prefix(2);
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
  const std::string path = resolve(dos_path);
  struct stat st {};
  return ::stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode) && ::access(path.c_str(), X_OK) == 0;
}

}  // namespace files
