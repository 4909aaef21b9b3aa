// The texts of the history commands, kept in one place; the batch commands
// print them after "quorin COMMAND: " (warnings after "warning: ").
#pragma once

#include <cstdio>
#include <string>

namespace history {

// One of the texts below with its values filled in.
template <typename... Args>
std::string say(const char* format, Args... args) {
  const int n = std::snprintf(nullptr, 0, format, args...);
  std::string out(n > 0 ? static_cast<std::size_t>(n) : 0, '\0');
  if (n > 0) {
    std::snprintf(out.data(), out.size() + 1, format, args...);
  }
  return out;
}

// Refusals of a genebank directory, formatted with its or a file's name.
inline constexpr const char* kNoGenebank = "no genebank file (NNNN.gen) in %s";
inline constexpr const char* kCannotReadGenebank = "cannot read %s";
inline constexpr const char* kGenebankCut =
    "%s is cut short: its header counts %d genotypes, the file holds %ld";
inline constexpr const char* kGenebankCutHeader = "%s is cut short inside its header";
inline constexpr const char* kGenebankDamaged = "%s has a damaged header";
// GENOTYPE of a lineage: its name, then the file it was looked for in.
inline constexpr const char* kBadGenotypeName =
    "%s is not a genotype: four digits and three letters, as 0045aaa";
inline constexpr const char* kGenotypeAbsent = "genotype %s is not in %s";
inline constexpr const char* kNoDominant = "no creature lives at %s: there is no dominant genotype";

// --run on a run whose events carry no labels.
inline constexpr const char* kNoLabels = "no genotypes in this run: its events carry no labels";

// Warnings of the builder: what it mended, naming the genotypes.
inline constexpr const char* kDuplicateLabel = "%s holds %s twice: the first record counts";
inline constexpr const char* kDuplicateName = "genotype %s is given twice: the first counts";
inline constexpr const char* kCycle =
    "parent links form a cycle: the link from %s to its parent %s is dropped, %s becomes a root";
inline constexpr const char* kChildOlder =
    "%s originated before its parent %s: its branch has length 0";
// The end of a line of descent at a parent that is not saved.
inline constexpr const char* kLineEnds = "the line ends at %s: its parent %s is not saved";

}  // namespace history
