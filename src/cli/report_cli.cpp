// "quorin report DIR --output FILE.html": the run report. It draws its
// figures with the figure engine, so it runs inside the figure module as
// "plot" does (cli/plot_module.h); its description is the program's
// (cli/report_description.cpp). The page is made whole in memory and
// written through the output rule, so a failure leaves nothing.
#include <cstdio>
#include <memory>
#include <string>

#include "cli/args.h"
#include "cli/output_checks.h"
#include "cli/subcommands.h"
#include "platform/files/output_file.h"
#include "platform/files/paths.h"
#include "report/report_data.h"
#include "report/report_page.h"
#include "rundata/run_files.h"
#include "summary/messages.h"
#include "tables/counts.h"
#include "version_info.h"

namespace cli {

int report_main(int argc, char** argv) {
  const CommandDescription& description = report_description();
  const char* usage = description.usage.data();  // a literal, so ends in a null
  std::string error;
  std::optional<ParsedArgs> args = parse_args(argc, argv, 1, description, error);
  if (!args) {
    return usage_error("report", error, usage);
  }
  if (!args->has("--output")) {
    return usage_error("report", "--output FILE.html is required", usage);
  }
  report::ReportValues values;
  values.directory = args->positional[0];
  values.input = args->value_or("--input", values.input);
  if (args->has("--genebank")) {
    values.genebank = args->value_or("--genebank", "");
  }
  values.command.assign(argv, argv + argc);
  values.command.insert(values.command.begin(), "quorin");
  const std::string output = args->value_or("--output", "");
  rundata::RunInputs inputs = rundata::series_inputs(values.directory, values.input);
  if (values.genebank) {
    inputs.directories.push_back(*values.genebank);
  }
  if (std::optional<int> refused =
          refuse_outputs("report", usage, {{"--output", output}}, inputs)) {
    return *refused;
  }
  tables::CountsValues run{values.directory, values.input, 0, true};
  if (kit::Refusal refused = tables::check_counts(run)) {
    return input_error("report", refused.batch_text());
  }
  std::unique_ptr<summary::Progress> progress;
  if (progress_wanted()) {
    progress = std::make_unique<summary::LineProgress>(false);
  } else {
    progress = std::make_unique<summary::NoProgress>();
  }
  report::ReportData data;
  summary::Result res = report::gather_report(values, *progress, data);
  progress.reset();
  if (res.outcome != summary::Outcome::kDone) {
    int status = input_error("report", res.message);
    return res.outcome == summary::Outcome::kFatal ? summary::kFatalStatus : status;
  }
  const std::string page = report::report_page(values, data, QUORIN_VERSION_TEXT);
  files::OutputFile file;
  bool ok = file.open(files::resolve(output)) &&
            std::fwrite(page.data(), 1, page.size(), file.stream()) == page.size() && file.commit();
  if (!ok) {
    return input_error("report", "cannot write " + files::resolve(output));
  }
  return 0;
}

}  // namespace cli
