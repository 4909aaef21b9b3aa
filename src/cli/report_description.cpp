// The description of "quorin report", held by the program so that help,
// the man page and the completions need no figure libraries; the figure
// module (cli/report_cli.cpp) runs it.
#include "cli/subcommands.h"

namespace cli {

const CommandDescription& report_description() {
  static const CommandDescription description{
      .name = "report",
      .usage = "quorin report [--genebank GBDIR] [--input NAME] --output FILE.html DIR",
      .summary = "one self-contained HTML page of a run: its numbers, figures and tables",
      .options = {{"--genebank", "GBDIR",
                   "the run's genebank directory, for the Muller figure, the phylogeny, the line "
                   "of descent and the tree's metrics"},
                  {"--input", "NAME", "the break file the replay starts at", "break.1"},
                  {"--output", "FILE.html", "the page (required; - for standard output)"}},
      .operands = {{"DIR", "the run directory"}},
      .example = "quorin report --genebank ovrana/gb --output report.html ovrana/rd",
  };
  return description;
}

}  // namespace cli
