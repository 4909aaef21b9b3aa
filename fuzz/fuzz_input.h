// What the fuzz targets share: one input cut into the files of a series, and
// a private directory to write them into, so that path-based readers read
// them exactly as the program does. Every target is one reader, called as
// the program calls it; see README.md beside this file.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace fuzz {

// Between the files of one input: a series' next file starts after it.
inline constexpr std::string_view kNextFile = "\n@@next@@\n";

// The input cut at kNextFile into at most max_files parts; the last part
// keeps any further separators.
std::vector<std::string_view> split_files(const std::uint8_t* data,
                                          std::size_t size,
                                          std::size_t max_files);

// A directory of this process, made on first use and emptied by clear().
const std::string& work_dir();
// Removes every file of work_dir().
void clear_work_dir();
// Removes work_dir()/name if it is there.
void remove_file(const std::string& name);
// Writes contents to work_dir()/name; false when it cannot.
bool write_file(const std::string& name, std::string_view contents);

}  // namespace fuzz
