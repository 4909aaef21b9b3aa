// The shared directory buffer and the field rules. Paths go through the
// files layer, so "c:\ovrana\rd" and Unix paths both work; a directory named
// where a file is expected is refused like a missing file, since reading it
// would fail later in the analysis.
#include "shell/fields.h"

#include <sys/stat.h>

#include <cstdio>

#include "platform/files/paths.h"
#include "shell/windows.h"

namespace shell {

std::string directory = kDefaultDirectory;

int refusal_chk(const char* refusal, int col) {
  if (refusal != nullptr) {
    wierror(2, col, refusal);
    return 0;
  }
  return 1;
}

int directory_chk(std::string_view dir) {
  return refusal_chk(files::directory_exists(dir) ? nullptr : "directory not found");
}

int file_chk(std::string_view dir, std::string_view name, std::string_view message) {
  const std::string path = files::join(dir, name);
  struct stat st {};
  std::FILE* f = nullptr;
  if (::stat(path.c_str(), &st) == 0 && !S_ISDIR(st.st_mode)) {
    f = std::fopen(path.c_str(), "r");
  }
  if (f == nullptr) {
    wierror(2, 45, message);
    return 0;
  }
  std::fclose(f);
  return 1;
}

}  // namespace shell
