// The texts of the table commands that the subsystems below do not already
// give, kept in one place; the batch commands print them after
// "quorin COMMAND: ".
#pragma once

namespace tables {

// Each followed by, or formatted with, the file's name and a line number.
inline constexpr const char* kSummaryCut = "%s cut inside the block at line %d";
inline constexpr const char* kSummaryBadLine = "bad line %d in %s";
inline constexpr const char* kSummaryNoWholeRun = "%s has no whole-run block";
inline constexpr const char* kCannotRead = "cannot read %s";
// counts --genotypes on a run whose events carry no labels.
inline constexpr const char* kNoGenotypes = "no genotypes in this run: its events carry no labels";

}  // namespace tables
