// A table on standard output that met a write error (a full disk, a closed
// pipe) is reported like a file that could not be written.
#include "tables/table_output.h"

#include "platform/files/paths.h"

namespace tables {

bool TableOutput::open(const std::string& path) {
  path_ = path;
  return path_.empty() || file_.open(files::resolve(path_));
}

std::FILE* TableOutput::stream() const {
  return path_.empty() ? stdout : file_.stream();
}

bool TableOutput::commit() {
  if (!path_.empty()) {
    return file_.commit();
  }
  return std::fflush(stdout) == 0 && std::ferror(stdout) == 0;
}

std::string TableOutput::name() const {
  return path_.empty() ? "standard output" : files::resolve(path_);
}

std::string cannot_write(const TableOutput& out) {
  return "cannot write " + out.name();
}

}  // namespace tables
