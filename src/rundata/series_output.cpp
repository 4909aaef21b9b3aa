// Errors name the file they concern, as the command prints them.
#include "rundata/series_output.h"

#include <cstdio>

#include "platform/files/paths.h"

namespace rundata {

bool SeriesOutput::fail(const char* what) {
  error_ = std::string(what) + " " + files::series_file(dir_, base_, number_);
  return false;
}

bool SeriesOutput::next() {
  if (number_ > 0 && !out_.commit()) {
    return fail("cannot write");
  }
  ++number_;
  bytes_ = 0;
  if (!out_.open(files::series_file(dir_, base_, number_))) {
    return fail("cannot create");
  }
  return true;
}

bool SeriesOutput::put(const std::string& bytes) {
  if (std::fwrite(bytes.data(), 1, bytes.size(), out_.stream()) != bytes.size()) {
    return fail("cannot write");
  }
  bytes_ += bytes.size();
  return true;
}

bool SeriesOutput::finish() {
  if (number_ == 0 && !next()) {
    return false;
  }
  return out_.commit() || fail("cannot write");
}

bool write_whole_file(const std::string& path, const std::string& bytes, std::string& error) {
  files::OutputFile out;
  if (!out.open(path)) {
    error = "cannot create " + path;
    return false;
  }
  if (std::fwrite(bytes.data(), 1, bytes.size(), out.stream()) != bytes.size() || !out.commit()) {
    error = "cannot write " + path;
    return false;
  }
  return true;
}

}  // namespace rundata
