// A demo run is made in a hidden directory and put in place only when it is
// whole, so that an interrupted or failed demo leaves no half-made run (and
// an old run it was to replace stays as it was). Start at RunStaging::open.
#pragma once

#include <string>

namespace demo {

class RunStaging {
 public:
  RunStaging() = default;
  RunStaging(const RunStaging&) = delete;
  RunStaging& operator=(const RunStaging&) = delete;
  // Removes the hidden directory and whatever is still in it.
  ~RunStaging();

  // Makes the hidden directory for dir/ovrana: beside it (dir/.ovrana.XXXXXX)
  // when there is none yet, else inside it (dir/ovrana/.demo.XXXXXX), so that
  // it is on the file system the run goes to. False with error set.
  bool open(const std::string& dir, std::string& error);
  // Where the run is written (write_demo_run's dir: root/ovrana/rd, ...).
  const std::string& root() const { return root_; }
  // Puts the run in place: the whole ovrana directory renamed to dir/ovrana
  // where there was none, else each file renamed into dir/ovrana/rd and
  // dir/ovrana/gb, over the old run's files of the same names. False with
  // error set when a rename fails (the files moved until then stay moved).
  bool install(std::string& error);

 private:
  std::string dir_;      // the DIR of the demo command
  std::string root_;     // the hidden directory, empty before open()
  bool beside_ = false;  // root_ is beside dir/ovrana, which did not exist
};

}  // namespace demo
