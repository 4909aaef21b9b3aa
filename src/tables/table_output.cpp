// A table on standard output that met a write error (a full disk, a closed
// pipe) is reported like a file that could not be written.
#include "tables/table_output.h"

#include "platform/files/paths.h"

namespace tables {

bool TableOutput::open(const std::string& path) {
  path_ = path == files::kStandardOutputName ? "" : path;
  return file_.open(path_.empty() ? std::string(files::kStandardOutputName)
                                  : files::resolve(path_));
}

std::FILE* TableOutput::stream() const {
  return file_.stream();
}

bool TableOutput::commit() {
  return file_.commit();
}

std::string TableOutput::name() const {
  return path_.empty() ? "standard output" : files::resolve(path_);
}

std::string cannot_write(const TableOutput& out) {
  return "cannot write " + out.name();
}

}  // namespace tables
