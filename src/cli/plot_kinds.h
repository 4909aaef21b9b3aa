// The kinds of "quorin plot" as the program describes them: their options
// for the parser, --help, the man page and the completions. The program
// holds them, so help needs no figure libraries; the figure module
// (cli/plot_cli.cpp) runs them.
#pragma once

#include <string_view>

#include "cli/args.h"

namespace cli {

// The usage line of "quorin plot" itself, its kinds named from their
// descriptions.
std::string_view plot_usage();

// The description of "plot KIND" for KIND "diversity", "abundance", ...; null
// for a name that is none of them.
const CommandDescription* plot_kind(std::string_view kind);

}  // namespace cli
