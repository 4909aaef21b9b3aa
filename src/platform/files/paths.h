// DOS-style path resolution. The program keeps its DOS-era defaults
// ("c:\ovrana\rd"); every path it opens goes through files::resolve, which
// accepts '\' and '/' as separators and reads a leading drive ("c:\" or
// "c:/") as the directory the program was started in. Start reading at resolve().
#pragma once

#include <string>
#include <string_view>

namespace files {

// Remembers the current working directory as the directory that a drive
// letter stands for. main() calls it once; until then the drive means ".".
void record_start_dir();
// Makes dir what a drive letter stands for from now on: the program opened
// on a run elsewhere finds it where its compiled-in directories look.
void set_drive_dir(std::string dir);

// The Unix path for a path as the user or the program wrote it:
// "c:\ovrana\rd" -> "<start dir>/ovrana/rd", "a\b" -> "a/b", "/x/y" unchanged.
std::string resolve(std::string_view dos_path);

// dir and name joined with one separator, then resolved: the classic
// "%s/%s" and "%s\%s" joins both come here.
std::string join(std::string_view dir, std::string_view name);

// "%s/%s.%d": the file of a numbered series (break.1, break.2, ...).
std::string series_file(std::string_view dir, std::string_view base, int number);

// Whether the resolved path names a directory that could be entered (the
// directory-field rule); the working directory plays no part.
bool directory_exists(std::string_view dos_path);

}  // namespace files
