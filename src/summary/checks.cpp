// The checks of the Run Info and Fragment values, shared by the forms and the
// batch commands, so both refuse the same values with the same words.
#include "platform/files/paths.h"
#include "rundata/series.h"
#include "rundata/series_file.h"
#include "summary/messages.h"
#include "summary/values.h"

namespace summary {

namespace {

kit::Refusal input_file_refusal(const std::string& directory, const std::string& name) {
  if (rundata::series_file_opens(directory, name)) {
    return nullptr;
  }
  return shell::file_refusal(kFileNotFound, files::join(directory, name));
}

// Writing the fragment over a file of its own series would destroy the
// input: the first file under another name, or any numbered file of the
// series (break.2, break.2.gz).
bool overwrites_series(const FragmentValues& v) {
  if (files::same_output(files::join(v.directory, v.oufile), files::join(v.directory, v.infile))) {
    return true;
  }
  const std::string base = rundata::series_base_name(v.infile) + ".";
  std::string_view rest(v.oufile);
  if (rest.substr(0, base.size()) != base) {
    return false;
  }
  rest.remove_prefix(base.size());
  if (rest.size() > 3 && rest.substr(rest.size() - 3) == ".gz") {
    rest.remove_suffix(3);
  }
  return !rest.empty() && rest.find_first_not_of("0123456789") == std::string_view::npos;
}

}  // namespace

kit::Refusal run_info_check(const RunInfoValues& v, int field) {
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

kit::Refusal fragment_check(const FragmentValues& v, int field) {
  switch (field) {
    case 0:
      return shell::directory_refusal(v.directory);
    case 1:
      return input_file_refusal(v.directory, v.infile);
    case 2:
      return overwrites_series(v) ? kOutputIsInput : nullptr;
    default:
      return {};
  }
}

}  // namespace summary
