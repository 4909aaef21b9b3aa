// The walk follows the phylogeny's parents, whose cycles the builder has
// already broken, so it always ends.
#include "history/lineage.h"

namespace history {

Lineage trace_lineage(const Phylogeny& tree, const GenotypeTable& table, int node) {
  Lineage line;
  for (int v = node; v >= 0;) {
    LineageStep step;
    step.node = v;
    step.parent = tree.node(v).parent;
    const int p = step.parent;
    if (p >= 0 && !tree.node(p).saved) {
      line.steps.push_back(step);
      line.unsaved_parent = p;
      break;
    }
    if (p >= 0) {
      const auto& child = table.records[static_cast<std::size_t>(tree.node(v).record)].genome;
      const auto& from = table.records[static_cast<std::size_t>(tree.node(p).record)].genome;
      step.alignment = align_genomes(from, child);
    }
    line.steps.push_back(std::move(step));
    v = p;
  }
  return line;
}

}  // namespace history
