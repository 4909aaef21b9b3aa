// The shared form values and the field rules. Paths go through the files
// layer, so "c:\ovrana\rd" and Unix paths both work; a directory named where
// a file is expected is refused like a missing file, since reading it would
// fail later in the analysis.
#include "shell/fields.h"

#include <sys/stat.h>

#include <cstdio>
#include <cstdlib>

#include "platform/files/input_file.h"
#include "platform/files/paths.h"
#include "shell/windows.h"

namespace shell {

SharedFields shared;

void shared_reset() {
  shared = SharedFields{};
}

void shared_set_axis(const std::string& axis) {
  if (axis == "pop") {
    shared.pop = 1, shared.inst = 0;
  } else if (axis == "inst") {
    shared.pop = 0, shared.inst = 1;
  }
}

std::string shared_shrink_text() {
  char buf[32];
  std::snprintf(buf, sizeof buf, "%g", shared.shrink);
  return buf;
}

void shared_read_shrink(const std::string& text) {
  const char* start = text.c_str();
  char* end = nullptr;
  float f = std::strtof(start, &end);  // the conversion "%f" made
  if (end != start) {
    shared.shrink = f;
  }
}

int refusal_chk(const kit::Refusal& refused) {
  if (!refused) {
    return 1;
  }
  wierror(refused.row, refused.col, refused.message);
  return 0;
}

kit::Refusal directory_refusal(std::string_view dir, const char* message) {
  if (files::directory_exists(dir)) {
    return {};
  }
  kit::Refusal refused(message);
  refused.batch_message = std::string(message) + ": " + files::resolve(dir);
  return refused;
}

int directory_chk(std::string_view dir) {
  return refusal_chk(directory_refusal(dir));
}

kit::Refusal file_refusal(const char* message, const std::string& path) {
  kit::Refusal refused(message);
  struct stat st {};
  if (::stat(path.c_str(), &st) == 0 && !S_ISREG(st.st_mode)) {
    refused.batch_message = path + ": not a regular file";
  } else {
    refused.batch_message = std::string(message) + ": " + path;
  }
  return refused;
}

bool file_opens(std::string_view dir, std::string_view name) {
  std::FILE* f = files::fopen_input(files::join(dir, name));
  if (f == nullptr) {
    return false;
  }
  std::fclose(f);
  return true;
}

}  // namespace shell
