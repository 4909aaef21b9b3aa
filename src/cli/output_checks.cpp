// Outputs are compared pairwise, then each with the inputs: a command has
// at most three.
#include "cli/output_checks.h"

#include "cli/args.h"
#include "platform/files/destination.h"
#include "platform/files/paths.h"

namespace cli {

// Stops a command whose outputs clash with each other or with its inputs, returning at the first
// clash. Pairs are compared before inputs, so a faulty command line is reported ahead of a refused
// file.
std::optional<int> refuse_outputs(std::string_view command,
                                  std::string_view usage,
                                  const std::vector<CommandOutput>& outputs,
                                  const rundata::RunInputs& inputs) {
  for (std::size_t i = 0; i < outputs.size(); ++i) {
    // Starting at i + 1 meets each pair once and never compares an output with itself.
    for (std::size_t j = i + 1; j < outputs.size(); ++j) {
      if (files::same_output(outputs[i].path, outputs[j].path)) {
        return usage_error(
            command, outputs[i].option + " and " + outputs[j].option + " must name different files",
            usage);
      }
    }
  }
  for (const CommandOutput& output : outputs) {
    if (rundata::output_overwrites_run(output.path, inputs)) {
      // Standard output has no path to resolve, yet a redirect can point it at a run's file.
      const std::string named = output.path == files::kStandardOutputName
                                    ? "standard output"
                                    : output.option + " " + files::resolve(output.path);
      return input_error(command, named + " is a file of the run");
    }
  }
  return std::nullopt;
}

}  // namespace cli
