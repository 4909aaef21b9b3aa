// The one check every command makes of its outputs before it reads
// anything: no two of them write to one file, and none writes over a file
// of the run it reads (platform/files/destination.h and rundata/run_files.h
// say when).
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "rundata/run_files.h"

namespace cli {

// One output of a command as the user named it.
struct CommandOutput {
  std::string option;  // the option that names it ("--gif")
  std::string path;    // as given; "-" is standard output
};

// The exit status after the message, or nothing when every output may be
// written: two outputs that write to one file are a command line that
// cannot be run ("--animate and --gif must name different files", status
// 2), an output that would write over a file of the run is refused input
// ("--gif run/break.2 is a file of the run", status 1).
std::optional<int> refuse_outputs(std::string_view command,
                                  std::string_view usage,
                                  const std::vector<CommandOutput>& outputs,
                                  const rundata::RunInputs& inputs);

}  // namespace cli
