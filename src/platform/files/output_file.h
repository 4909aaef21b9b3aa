// Output files that are never left half-written: where the output is a
// regular file (destination.h says where it goes), data goes to a temporary
// file beside it, which replaces it only on commit(). The temporary has no
// name at all where the file system allows it (it is linked under a short
// name only to be renamed onto the target); where it must have one, a signal
// that ends the program removes it. An OutputFile destroyed without a
// successful commit() removes its temporary. A device, a FIFO or a
// descriptor has no temporary: it is written as the data come.
#pragma once

#include <sys/types.h>

#include <cstdio>
#include <string>

#include "platform/files/destination.h"

namespace files {

class OutputFile {
 public:
  OutputFile() = default;
  OutputFile(const OutputFile&) = delete;
  OutputFile& operator=(const OutputFile&) = delete;
  ~OutputFile();

  // Opens the output at the Unix path target ("-" for standard output).
  // For a file, creates the temporary, with the permissions of the file it
  // replaces, or else mode 0666 less the umask like fopen(target, "w").
  // False when it cannot be created or opened.
  bool open(const std::string& target);
  // Opens a file that others read while it is written (a run written live):
  // a regular file is emptied and written in place, so that what is
  // flushed is seen at once; anything else is opened as open() does.
  bool open_growing(const std::string& target);

  // The stream to write to; null unless open() succeeded.
  std::FILE* stream() const { return stream_; }
  // The descriptor of stream(), for libraries that write through one.
  int descriptor() const;

  // Flushes, closes and renames onto the target. False on any write, close
  // or rename error; the target is then untouched and the temporary removed.
  // Written straight, the data are out already: false on any write or
  // close error.
  bool commit();

  // Closes and removes the temporary without touching the target; written
  // straight, only closes (what went out cannot be taken back).
  void discard();

 private:
  // Gives the temporary a name in the target's directory (a short one, so
  // that a target name of any length has room beside it).
  bool name_temporary();
  void forget_temporary();

  std::FILE* stream_ = nullptr;  // open temporary (or straight output), null when closed
  bool straight_ = false;        // stream_ writes into the output itself: no temporary
  std::string target_;           // where commit() puts the data
  std::string temp_;             // the temporary's path, empty while it has none
  int slot_ = -1;                // its place among the temporaries a signal removes
};

// Removes a file if it exists; true when it is gone afterwards.
bool remove_file(const std::string& path);

// Removes an output that is no longer wanted, by the rule it is written by:
// the file a name or its links lead to; a device, FIFO or descriptor is left
// alone. True when nothing of it is left to remove.
bool remove_output(const std::string& path);

}  // namespace files
