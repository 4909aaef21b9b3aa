// The files of a run by their names: the break series, the run summaries,
// the diversity series and range file in a run directory, the genebank
// files and the opcode map in a genebank directory; and the one check that
// an output does not write over any of them, nor over a file a command
// reads, whatever the names or links it is reached by. Start at
// output_overwrites_run.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace rundata {

inline constexpr const char* kOpcodeMapName = "opcode.map";
inline constexpr const char* kBreakBase = "break";  // base name of the break series

// "base.N" or "base.N.gz" (N digits): a file of the numbered series of base.
bool is_series_file_name(std::string_view name, std::string_view base);
// A file a run directory holds: break.N(.gz), divdat.N, divrange, run_info
// and run_info.g.
bool is_run_directory_file_name(std::string_view name);
// A file a genebank directory holds: NAME.gen and the opcode map.
bool is_genebank_file_name(std::string_view name);

// What a command reads of a run, as the user named it.
struct RunInputs {
  std::vector<std::string> directories;  // run or genebank directories read
  std::vector<std::string> series;       // first files of the numbered series read (break.1)
  std::vector<std::string> files;        // paths of other files read (a summary, a genebank file)
  std::vector<std::string> written;      // names of run files the command writes (run_info)
};

// What a replay of the series that starts at first, in directory, reads.
RunInputs series_inputs(const std::string& directory, const std::string& first);

// Whether an output at path (as the user named it) would write over what
// inputs read: the same file as one of them or as a file of the run in
// their directories (through any link, hard link or descriptor), or a
// name of a run's file in one of those directories, by the name given or
// the one its links lead to, other than those the command writes.
bool output_overwrites_run(const std::string& path, const RunInputs& inputs);
// The same for several outputs at once: whether any would. A run directory
// is listed once for all of them.
bool outputs_overwrite_run(const std::vector<std::string>& paths, const RunInputs& inputs);

}  // namespace rundata
