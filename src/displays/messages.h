// The displays' messages, in one place: the forms show them in the error
// window, the batch commands print them on standard error.
#pragma once

namespace displays::msg {

inline constexpr const char* kDirectoryNotFound = "directory not found";
inline constexpr const char* kInputFileNotFound = "input file not found";
inline constexpr const char* kPopOrInst = "pop or inst please";
inline constexpr const char* kMax55 = "value must be <= 55";
inline constexpr const char* kRunInfoNotFound = "run_info file not found";
// What the status line adds to it: the error window keeps its words.
inline constexpr const char* kMakeRunInfoHere = "make it with Prepare > Run Info";
// The summary lacks the block for the whole run that ends every complete one.
inline constexpr const char* kNoWholeRunBlock = "run_info has no whole-run block";
// A header or record of the summary holds a number its field cannot: the
// line and the summary's name.
inline constexpr const char* kSummaryBadLine = "bad line %d in %s";
inline constexpr const char* kRunFileNotFound = "run file not found";
// Trace: a class the whole-run block does not hold, and the summary's name;
// the classes it holds follow.
inline constexpr const char* kNoSuchClass = "no class %s in %s; it holds";
// Diversity: each with its %s.
inline constexpr const char* kDivDirectoryNotFound = "directory not found: %s";
inline constexpr const char* kFileOrPathNotFound = "file or path not found: %s";
inline constexpr const char* kDataFileNotFound = "data file not found: %s";
// A file of the series ends inside a record: the plot is not the whole series.
inline constexpr const char* kDataFileCut = "data file cut inside a record: %s";
// A later file of the series is there but cannot be read.
inline constexpr const char* kDataFileUnreadable = "cannot read data file: %s";
// A name that is none of the eight variables, and their names.
inline constexpr const char* kUnknownVariable = "unknown variable %s: one of %s";
inline constexpr const char* kNoGenotypes = "can not use %s, %s does not include genotypes";

}  // namespace displays::msg
