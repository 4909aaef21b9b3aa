// The directories a command line names, taken as the user most likely meant
// them: a run's top directory, which holds ovrana/rd and ovrana/gb, stands
// for the one of the two the argument asks for, so "quorin summary RUN"
// reads RUN/ovrana/rd. Every command's operands and options go through it,
// by what their descriptions call them.
#pragma once

#include <string>
#include <string_view>

namespace cli {

enum class DirectoryKind { none, run, genebank };

// What a metavariable of the descriptions names: DIR and RUNDIR a run's
// break files and summaries, GBDIR and GDIR a genebank.
DirectoryKind directory_kind(std::string_view metavariable);

// path/ovrana/rd (run) or path/ovrana/gb (genebank) where path holds that
// directory, else path as given.
std::string resolve_directory(const std::string& path, DirectoryKind kind);

}  // namespace cli
