// The texts of the Run Info and Fragment commands, kept in one place: the
// forms show them in the error window, the batch commands print them.
#pragma once

namespace summary {

inline constexpr const char* kFileNotFound = "file not found";
inline constexpr const char* kInputNotFound = "input file not found";
inline constexpr const char* kNewNodeDeath = "new node is a death, exiting";
// An event took a count out of the 32 bits that the summary files hold. The
// form's error window stands at column 45: 32 characters fit on the screen.
inline constexpr const char* kCountPastMax = "count past 2147483647, exiting";
inline constexpr const char* kCountPastMin = "count below -2147483648, exiting";
inline constexpr const char* kUpdateNegative = "negative update frequency";
inline constexpr const char* kOutputIsInput = "output file is a file of the input series";
inline constexpr const char* kSummariesAreOneFile = "run_info and run_info.g are one file";
// Followed by the file name.
inline constexpr const char* kCannotWrite = "cannot write ";

// The exit status after a fatal tree error (a death of a size with no node,
// memory exhausted, a count past 32 bits): the run could not be summarised, and nothing was left
// that looks like a summary. 1 and 2 are refused input and usage errors, 3 a
// script that ran out of keys.
inline constexpr int kFatalStatus = 4;

}  // namespace summary
