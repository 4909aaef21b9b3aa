// Warnings go to standard error as "quorin COMMAND: warning: ...", before
// any row is written, so a table read from standard output stays clean.
#include "cli/history_args.h"

#include <cstdio>
#include <memory>

#include "platform/files/paths.h"
#include "summary/messages.h"

namespace cli {
namespace {

// Gathers what the history commands read and loads it into one HistoryInput: load_genebank fills
// the table and the tree, load_run the optional replay. The two loads are independent of each
// other, and each prints its own failure and returns a status the command can pass on.
// history_inputs only names the files, so it can be called before either load.
void warn(std::string_view command, const std::string& text) {
  std::fprintf(stderr, "quorin %.*s: warning: %s\n", static_cast<int>(command.size()),
               command.data(), text.c_str());
}

}  // namespace

OptionDescription run_option() {
  return {"--run", "RUNDIR",
          "a run directory whose break files give each genotype's births, peak and extinction"};
}

rundata::RunInputs history_inputs(const std::string& genebank, const ParsedArgs& args) {
  rundata::RunInputs inputs{{genebank}, {}, {}, {}};
  if (args.has("--run")) {
    // Made only for its default input name, the same one load_run leaves in place, so the check
    // covers the series that the replay will read.
    const history::RunValues values;
    const rundata::RunInputs run = rundata::series_inputs(args.value_or("--run", ""), values.input);
    // Appended, not assigned, so that the genebank stays among the directories; series and files
    // are still empty here and can be overwritten.
    inputs.directories.insert(inputs.directories.end(), run.directories.begin(),
                              run.directories.end());
    inputs.series = run.series;
    inputs.files = run.files;
  }
  return inputs;
}

int load_genebank(std::string_view command,
                  std::string_view directory,
                  bool genomes,
                  HistoryInput& in) {
  std::string error;
  if (!history::read_genotype_table(directory, genomes, in.table, error)) {
    return input_error(command, error);
  }
  // Built only from a table that was read in full. Its warnings follow the table's, and neither
  // kind changes the status.
  in.tree = history::build_phylogeny(in.table);
  for (const std::string& w : in.table.warnings) {
    warn(command, w);
  }
  for (const std::string& w : in.tree.warnings()) {
    warn(command, w);
  }
  return 0;
}

int load_run(std::string_view command,
             const std::string& directory,
             std::optional<std::uint64_t> stop_at,
             HistoryInput& in) {
  history::RunValues values;
  values.directory = directory;
  values.stop_at = stop_at;
  std::unique_ptr<summary::Progress> progress = command_progress(false);
  // Starts from a fresh tracker, so nothing of an earlier replay is carried over. After a failure
  // in.run still holds a value, so the status tells success, not its presence.
  in.run.emplace();
  summary::Result res = history::track_run(values, *progress, *in.run);
  progress.reset();
  // This message does not say which file was missing, so the path of the first break file is
  // added; other failures are printed as they come.
  if (res.outcome == summary::Outcome::kInputMissing) {
    return input_error(command, res.message + ": " + files::join(directory, values.input));
  }
  if (res.outcome != summary::Outcome::kDone) {
    return input_error(command, res.message);
  }
  return 0;
}

}  // namespace cli
