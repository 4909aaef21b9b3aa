// Field checks shared by the forms and the batch commands, so both refuse
// the same values with the same words.
#include <cstdio>

#include "platform/files/paths.h"
#include "summary/analysis.h"
#include "summary/messages.h"

namespace summary {

const char* check_directory(std::string_view directory) {
  return files::directory_exists(directory) ? nullptr : kDirectoryNotFound;
}

const char* check_input_file(std::string_view directory, std::string_view name) {
  std::FILE* f = std::fopen(files::join(directory, name).c_str(), "r");
  if (f == nullptr) {
    return kFileNotFound;
  }
  std::fclose(f);
  return nullptr;
}

const char* check_update(long update) {
  return update < 0 ? kUpdateNegative : nullptr;
}

}  // namespace summary
