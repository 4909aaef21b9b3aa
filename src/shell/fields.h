// What the command forms share: the run directory buffer that five forms
// edit, the two field rules (a directory must exist, a file must open) that
// the commands' field checks apply, and how a check shows its refusal.
#pragma once

#include <string>
#include <string_view>

namespace shell {

// The default run directory, at program start and on the first use of Run
// Info and Fragment.
inline constexpr const char* kDefaultDirectory = "c:\\ovrana\\rd";
// Room of the classic directory buffer: at most 79 characters are kept.
inline constexpr int kDirectoryMax = 79;

// The run directory shown by the forms of Bars, Trace, Diversity, Run Info
// and Fragment.
extern std::string directory;

// The end of every field check: 1 when refusal is nullptr (the field is
// accepted); else shows refusal in the error window at (2, col) and returns 0.
int refusal_chk(const char* refusal, int col = 45);

// Directory rule: 1 when the directory can be entered (the working
// directory is left as it was); else shows "directory not found" at (2, 45)
// and returns 0.
int directory_chk(std::string_view dir);

// File rule: 1 when dir joined with name is a file that opens for reading;
// else shows message at (2, 45) and returns 0.
int file_chk(std::string_view dir, std::string_view name, std::string_view message);

}  // namespace shell
