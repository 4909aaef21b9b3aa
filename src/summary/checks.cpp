// The checks of the Run Info and Fragment values, shared by the forms and the
// batch commands, so both refuse the same values with the same words.
#include "rundata/series_file.h"
#include "summary/messages.h"
#include "summary/values.h"

namespace summary {

namespace {

shell::Refusal input_file_refusal(const std::string& directory, const std::string& name) {
  return rundata::series_file_opens(directory, name) ? nullptr : kFileNotFound;
}

}  // namespace

shell::Refusal run_info_check(const RunInfoValues& v, int field) {
  switch (field) {
    case 0:
      return shell::directory_refusal(v.directory);
    case 1:
      return input_file_refusal(v.directory, v.infile);
    case 2:
      // A negative frequency would close a window at every event.
      return v.update < 0 ? kUpdateNegative : nullptr;
    default:
      return {};
  }
}

shell::Refusal fragment_check(const FragmentValues& v, int field) {
  switch (field) {
    case 0:
      return shell::directory_refusal(v.directory);
    case 1:
      return input_file_refusal(v.directory, v.infile);
    default:
      return {};
  }
}

}  // namespace summary
