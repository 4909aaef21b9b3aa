// The texts of the table commands that the subsystems below do not already
// give, kept in one place; the batch commands print them after
// "quorin COMMAND: ". Each %s is a text that say() puts in.
#pragma once

#include <initializer_list>
#include <string>
#include <string_view>

namespace tables {

// Each followed by, or formatted with, the file's name and a line number.
inline constexpr const char* kSummaryCut = "%s cut inside the block at line %d";
inline constexpr const char* kSummaryBadLine = "bad line %d in %s";
inline constexpr const char* kSummaryNoWholeRun = "%s has no whole-run block";
inline constexpr const char* kCannotRead = "cannot read %s";
// counts --genotypes on a run whose events carry no labels.
inline constexpr const char* kNoGenotypes = "no genotypes in this run: its events carry no labels";

// A table read back (merge, compare), formatted with its name.
inline constexpr const char* kTableCut = "%s cut short inside a row";
inline constexpr const char* kTableNoHeader = "%s is empty: no header";
inline constexpr const char* kTableNotRecords = "%s is not a JSON array of records";
// Formats a message of this file with its texts.
std::string say(const char* format, std::initializer_list<std::string_view> texts);

// quorin merge, formatted with the files' names (and formats).
inline constexpr const char* kMergeNoFiles = "no tables to merge: name one or more";
inline constexpr const char* kMergeNoFormat =
    "%s: the format is not in its name (.tsv, .csv, .json): give --format";
inline constexpr const char* kMergeOtherFormat = "%s is %s, not %s as %s";
inline constexpr const char* kMergeColumnsDiffer = "%s: its columns differ from %s's";
inline constexpr const char* kMergeFields = "%s: line %s has %s fields where the header has %s";

}  // namespace tables
