// A line of descent: from one genotype back through its parents to its
// root, each step with the edit alignment of the parent's genome to the
// child's. The line ends at a root, or at a parent that is not saved.
// Start at trace_lineage().
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "history/edit_alignment.h"
#include "history/phylogeny.h"

namespace history {

struct LineageStep {
  int node = -1;                           // the genotype's id in the phylogeny
  int parent = -1;                         // its parent's id, -1 at a root
  std::optional<EditAlignment> alignment;  // parent to child; none at a root or an unsaved parent
};

struct Lineage {
  std::vector<LineageStep> steps;  // the genotype first, back to the last saved ancestor
  int unsaved_parent = -1;         // the parent that ends the line when it is not saved, else -1
};

// The line of the node; the table must have been read with genomes.
Lineage trace_lineage(const Phylogeny& tree, const GenotypeTable& table, int node);

}  // namespace history
