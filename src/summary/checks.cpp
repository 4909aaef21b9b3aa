// The checks of the Run Info and Fragment values, shared by the forms and the
// batch commands, so both refuse the same values with the same words.
#include "platform/files/destination.h"
#include "platform/files/paths.h"
#include "rundata/run_files.h"
#include "rundata/run_summary.h"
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

// Writing the fragment over a file of its own series (break.2, break.2.gz,
// the first file under another name), or over another file of the run,
// would destroy the input.
bool overwrites_series(const FragmentValues& v) {
  return rundata::output_overwrites_run(files::join(v.directory, v.oufile),
                                        rundata::series_inputs(v.directory, v.infile));
}

}  // namespace

const char* summaries_refusal(std::string_view directory, std::string_view infile) {
  rundata::RunInputs inputs = rundata::series_inputs(std::string(directory), std::string(infile));
  inputs.written = {rundata::kRunInfoName, rundata::kRunInfoGName};
  const std::string spath = files::join(directory, rundata::kRunInfoName);
  const std::string gpath = files::join(directory, rundata::kRunInfoGName);
  if (rundata::outputs_overwrite_run({spath, gpath}, inputs)) {
    return kOutputIsInput;
  }
  return files::same_output(spath, gpath) ? kSummariesAreOneFile : nullptr;
}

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
