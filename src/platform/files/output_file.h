// Output files that are never left half-written: data goes to a temporary
// file beside the target, which replaces the target only on commit(). An
// OutputFile destroyed without a successful commit() removes its temporary.
#pragma once

#include <cstdio>
#include <string>

namespace files {

class OutputFile {
 public:
  OutputFile() = default;
  OutputFile(const OutputFile&) = delete;
  OutputFile& operator=(const OutputFile&) = delete;
  ~OutputFile();

  // Creates the temporary for the Unix path target with mode 0666 less the
  // umask, like fopen(target, "w") would. False when it cannot be created.
  bool open(const std::string& target);

  // The stream to write to; null unless open() succeeded.
  std::FILE* stream() const { return stream_; }
  // The descriptor of stream(), for libraries that write through one.
  int descriptor() const;

  // Flushes, closes and renames onto the target. False on any write, close
  // or rename error; the target is then untouched and the temporary removed.
  bool commit();

  // Closes and removes the temporary without touching the target.
  void discard();

 private:
  std::FILE* stream_ = nullptr;  // open temporary, null when closed
  std::string target_;           // where commit() puts the data
  std::string temp_;             // the temporary's path
};

// Removes a file if it exists; true when it is gone afterwards.
bool remove_file(const std::string& path);

}  // namespace files
