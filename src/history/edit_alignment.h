// One optimal global alignment of two genomes with unit costs (substitution,
// insertion, deletion each 1; instructions compared by opcode), by a banded
// Needleman-Wunsch whose band doubles until it holds the optimum (the edit
// distance is at most the band), keeping for each cell which ways into it
// are optimal. Among optimal alignments the traceback, from the end, goes on
// with a gap while it can (so gaps come in runs), else prefers a match or
// substitution, then a deletion, then an insertion.
#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include "rundata/genebank.h"

namespace history {

enum class EditKind : std::uint8_t { kMatch, kSubstitution, kInsertion, kDeletion };

// One column of the alignment. from: position in the parent (-1 for an
// insertion), to: position in the child (-1 for a deletion).
struct EditColumn {
  EditKind kind = EditKind::kMatch;
  int from = -1;
  int to = -1;
};

struct EditAlignment {
  std::vector<EditColumn> columns;  // parent's start to its end
  int substitutions = 0;
  int insertions = 0;  // instructions the child has and the parent has not
  int deletions = 0;   // instructions of the parent the child lacks
  int distance() const { return substitutions + insertions + deletions; }
};

// The alignment of parent to child.
EditAlignment align_genomes(std::span<const rundata::Instruction> parent,
                            std::span<const rundata::Instruction> child);

}  // namespace history
