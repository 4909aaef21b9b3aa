// Every table of the history goes through TableWriter but Newick and the
// pair view, which are texts of their own. A node's run numbers are found
// by its size and label; a genotype the run never met has none.
#include "tables/history_tables.h"

#include <algorithm>
#include <string>
#include <vector>

#include "history/newick.h"
#include "summary/genotype_counts.h"

namespace tables {
namespace {

// Columns of a pair line.
constexpr std::size_t kPairLine = 60;

const history::GenotypeRun* run_of(const history::RunTracker* run, const history::PhyloNode& n) {
  // The length is tested first so that a label of another length never reaches Lbl2Int.
  if (run == nullptr || n.label.size() != 3) {
    return nullptr;
  }
  return run->find(n.size, summary::Lbl2Int(n.label.c_str()));
}

// Both branches are spelled as Cell because the conditional operator needs one common type; an
// empty optional becomes a cell without a value rather than a zero.
template <typename T>
Cell maybe(const std::optional<T>& v) {
  return v ? Cell(*v) : Cell(std::nullopt);
}

// One letter per instruction, in genome order, so character i of the result stands for instruction
// i. Each stored value goes through inst_of before its letter is looked up.
std::string letters(const std::vector<rundata::Instruction>& genome) {
  std::string s;
  s.reserve(genome.size());
  for (rundata::Instruction b : genome) {
    s += rundata::inst_letter(rundata::inst_of(b));
  }
  return s;
}

}  // namespace

void write_genotypes(const history::GenotypeTable& table,
                     bool genome,
                     Format format,
                     std::FILE* out) {
  // The order here must match the cell list in the loop below one for one: 23 names, with genome
  // as an optional 24th at the end. A column added in one place has to go into the same place in
  // the other.
  Shape shape{{"genotype",      "genome_size",   "label",       "parent",
               "parent_size",   "parent_label",  "origin_time", "max_prop_pop",
               "max_prop_inst", "max_prop_time", "bits",        "origin_c",
               "ploidy",        "track",         "d1_inst",     "d1_flags",
               "d1_mov_daught", "d1_breed_true", "d2_inst",     "d2_flags",
               "d2_mov_daught", "d2_breed_true", "ptr"}};
  if (genome) {
    shape.columns.push_back("genome");
  }
  TableWriter w(out, format, shape);
  // Declared outside the loop so that the genome's letters outlive the row's cells, which holds
  // even if a Cell only refers to its text.
  std::string text;
  for (const history::GenotypeRecord& r : table.records) {
    const rundata::indx_t& x = r.index;
    // An empty parent name becomes a cell without a value; the parent's size and label are written
    // as the record has them.
    const Cell parent = r.parent.empty() ? Cell(std::nullopt) : Cell(r.parent);
    text = genome ? letters(r.genome) : std::string();
    // x.pt packs two columns into one number: the low four bits are track and the bits above them
    // ploidy, so 0x12 gives ploidy 1 and track 2. BreedTrue goes in as an int.
    std::vector<Cell> cells{r.genotype,      r.size,
                            r.label,         parent,
                            r.parent_size,   r.parent_label,
                            r.origin_time,   r.max_prop_pop,
                            r.max_prop_inst, r.max_prop_time,
                            x.bits,          x.originC,
                            x.pt >> 4,       x.pt & 0x0f,
                            x.d1.inst,       x.d1.flags,
                            x.d1.mov_daught, int{x.d1.BreedTrue},
                            x.d2.inst,       x.d2.flags,
                            x.d2.mov_daught, int{x.d2.BreedTrue},
                            x.ptr,           text};
    // The genome's column is the last of the list, left out without it.
    if (!genome) {
      cells.pop_back();
    }
    w.row(cells);
  }
  w.finish();
}

// Names are compared exactly, case included, so "JSON" gives nothing; the caller has to handle the
// empty result.
std::optional<PhylogenyFormat> phylogeny_format_named(std::string_view name) {
  if (name == "alife") {
    return PhylogenyFormat::kAlife;
  }
  if (name == "json") {
    return PhylogenyFormat::kJson;
  }
  if (name == "newick") {
    return PhylogenyFormat::kNewick;
  }
  if (name == "edges") {
    return PhylogenyFormat::kEdges;
  }
  return std::nullopt;
}

// Newick and the edge list return early and use neither table nor run. CSV and JSON share the
// rest, differing only in how the ancestor is held.
void write_phylogeny(const history::Phylogeny& tree,
                     const history::GenotypeTable& table,
                     const history::RunTracker* run,
                     PhylogenyFormat format,
                     std::FILE* out) {
  if (format == PhylogenyFormat::kNewick) {
    // One text per root, in the order of roots(); nothing is written between them here, so any
    // separator has to be part of newick_tree's text.
    for (int root : tree.roots()) {
      const std::string text = history::newick_tree(tree, root);
      std::fwrite(text.data(), 1, text.size(), out);
    }
    return;
  }
  if (format == PhylogenyFormat::kEdges) {
    TableWriter w(out, Format::kCsv, Shape{{"Parent", "Identity"}});
    for (const history::PhyloNode& n : tree.nodes()) {
      // A root has no parent and so no row of its own: it shows up only in the Parent column of
      // its children, and a root without children is not listed.
      if (n.parent >= 0) {
        w.row({tree.node(n.parent).genotype, n.genotype});
      }
    }
    w.finish();
    return;
  }
  // The ALife standard's ancestor_list is a column of the CSV; JSON holds it
  // as a list of ids after the columns.
  const bool json = format == PhylogenyFormat::kJson;
  std::vector<std::string> columns{
      "id",          "ancestor_list", "origin_time", "destruction_time", "genotype",
      "genome_size", "label",         "saved",       "max_prop_pop",     "max_prop_inst"};
  if (json) {
    // Position 1 is ancestor_list. The same position is erased from each row's cells below, so
    // moving that column means changing both erasures.
    columns.erase(columns.begin() + 1);
  }
  if (run != nullptr) {
    columns.insert(columns.end(), {"births", "peak", "peak_time", "extinctions"});
  }
  TableWriter w(out, json ? Format::kJson : Format::kCsv, Shape{columns});
  for (int id = 0; id < tree.size(); ++id) {
    const history::PhyloNode& n = tree.node(id);
    // n.record is an unchecked index into table.records and is read only for a saved node, so the
    // table must be the one the tree's record numbers refer to. For other nodes r stays null and
    // both max_prop cells are without a value.
    const history::GenotypeRecord* r =
        n.saved ? &table.records[static_cast<std::size_t>(n.record)] : nullptr;
    const history::GenotypeRun* g = run_of(run, n);
    // Sixteen bytes hold the longest case: 2147483647 has 10 digits, and with two brackets and the
    // ending zero takes 13. A root keeps "[]".
    char ancestors[16] = "[]";
    if (n.parent >= 0) {
      std::snprintf(ancestors, sizeof ancestors, "[%d]", n.parent);
    }
    const Cell origin = n.saved ? Cell(n.origin_time) : Cell(std::nullopt);
    // Left without a value in two cases: no run numbers for this node, or a genotype whose
    // destruction_time() is itself empty.
    const Cell gone = g != nullptr ? maybe(g->destruction_time()) : Cell(std::nullopt);
    const Cell mpp = r != nullptr ? Cell(r->max_prop_pop) : Cell(std::nullopt);
    const Cell mpi = r != nullptr ? Cell(r->max_prop_inst) : Cell(std::nullopt);
    std::vector<Cell> cells{
        id, std::string_view(ancestors), origin, gone, n.genotype, n.size, n.label, n.saved, mpp,
        mpi};
    if (json) {
      cells.erase(cells.begin() + 1);
    }
    if (run != nullptr) {
      // Stands in for a genotype the run never met, so its row shows the counts of a default
      // GenotypeRun. It shares the block with the reference s, which must not outlive it. The
      // peak's time is written only if the genotype was ever alive.
      const history::GenotypeRun none;
      const history::GenotypeRun& s = g != nullptr ? *g : none;
      cells.insert(
          cells.end(),
          {s.births, s.peak, s.ever_alive ? Cell(s.peak_time) : Cell(std::nullopt), s.extinctions});
    }
    nlohmann::json list;
    if (json) {
      // The nested braces make an object with one member. A child of node 4 gets [4] and a root an
      // empty list; the value is built with array() so that it stays a list even with a single id.
      list = {{"ancestor_list",
               n.parent < 0 ? nlohmann::json::array() : nlohmann::json::array({n.parent})}};
    }
    w.row(cells, json ? &list : nullptr);
  }
  w.finish();
}

// A root step has no parent, so its parent and size_change have no value. size_change is child
// minus parent: 80 instructions down to 79 gives -1.
void write_lineage(const history::Lineage& line,
                   const history::Phylogeny& tree,
                   const history::RunTracker* run,
                   Format format,
                   std::FILE* out) {
  std::vector<std::string> columns{"genotype",      "parent",     "origin_time", "size_change",
                                   "substitutions", "insertions", "deletions"};
  if (run != nullptr) {
    columns.insert(columns.end(), {"first_birth", "peak", "peak_time"});
  }
  TableWriter w(out, format, Shape{columns});
  for (const history::LineageStep& s : line.steps) {
    const history::PhyloNode& n = tree.node(s.node);
    const history::PhyloNode* p = s.parent >= 0 ? &tree.node(s.parent) : nullptr;
    // Tested apart from p, since a step can have a parent and still no alignment; the three edit
    // counts then have no value, which keeps them distinct from an alignment with zero edits.
    const auto& a = s.alignment;
    std::vector<Cell> cells{n.genotype,
                            p != nullptr ? Cell(p->genotype) : Cell(std::nullopt),
                            n.origin_time,
                            p != nullptr ? Cell(n.size - p->size) : Cell(std::nullopt),
                            a ? Cell(a->substitutions) : Cell(std::nullopt),
                            a ? Cell(a->insertions) : Cell(std::nullopt),
                            a ? Cell(a->deletions) : Cell(std::nullopt)};
    if (run != nullptr) {
      const history::GenotypeRun* g = run_of(run, n);
      // For a genotype the run never met, peak is written as 0 while first_birth and peak_time
      // have no value.
      cells.insert(cells.end(),
                   {g != nullptr ? maybe(g->first_birth) : Cell(std::nullopt),
                    g != nullptr ? Cell(g->peak) : Cell(std::int64_t{0}),
                    g != nullptr && g->ever_alive ? Cell(g->peak_time) : Cell(std::nullopt)});
    }
    w.row(cells);
  }
  w.finish();
}

namespace {

// The switch has no default, so a compiler that warns about unhandled enumerators will point out a
// new kind; until it is handled, it would be named "match".
const char* kind_name(history::EditKind k) {
  switch (k) {
    case history::EditKind::kSubstitution:
      return "substitution";
    case history::EditKind::kInsertion:
      return "insertion";
    case history::EditKind::kDeletion:
      return "deletion";
    case history::EditKind::kMatch:
      break;
  }
  return "match";
}

// Only 1 takes the bare word: 1 gives "1 insertion", 0 gives "0 insertions".
std::string plural(int n, const char* word) {
  return std::to_string(n) + " " + word + (n == 1 ? "" : "s");
}

// Lays out from as the parent and to as the child, in blocks of three lines, then lists the
// mutations once after the last block.
void write_pair_step(const history::EditAlignment& a,
                     const std::vector<rundata::Instruction>& from,
                     const std::vector<rundata::Instruction>& to,
                     std::FILE* out) {
  // The index is not checked, so callers must first see that the column has a position on that
  // side.
  auto letter = [](const std::vector<rundata::Instruction>& g, int at) {
    return rundata::inst_letter(rundata::inst_of(g[static_cast<std::size_t>(at)]));
  };
  auto at = [](int n) { return n < 0 ? std::string("-") : std::to_string(n); };
  const auto& cols = a.columns;
  // With 130 columns the blocks cover 0 to 59, 60 to 119 and 120 to 129; the last is cut by the
  // min.
  for (std::size_t start = 0; start < cols.size(); start += kPairLine) {
    const std::size_t end = std::min(cols.size(), start + kPairLine);
    std::string p, marks, c;
    // -1 means no position seen yet in this block. A side with only gaps keeps it and prints "-"
    // at both ends.
    int p_first = -1, p_last = -1, c_first = -1, c_last = -1;
    for (std::size_t k = start; k < end; ++k) {
      const history::EditColumn& e = cols[k];
      p += e.from >= 0 ? letter(from, e.from) : '-';
      c += e.to >= 0 ? letter(to, e.to) : '-';
      // The enumerator's value picks the character, so this string and the order of EditKind must
      // change together: value 0 gives '|' and value 3 gives 'd'.
      marks += "|sid"[static_cast<int>(e.kind)];
      if (e.from >= 0) {
        // The first position is set once and the last is overwritten at every letter, so gaps at a
        // block's edge do not disturb the numbers.
        p_first = p_first < 0 ? e.from : p_first;
        p_last = e.from;
      }
      if (e.to >= 0) {
        c_first = c_first < 0 ? e.to : c_first;
        c_last = e.to;
      }
    }
    // All three lines spend 14 characters before the columns (7, then 6, then a space), which
    // keeps the marks under their letters. A position of more than six digits would push its line
    // out of step.
    std::fprintf(out, "parent %6s %s %s\n", at(p_first).c_str(), p.c_str(), at(p_last).c_str());
    std::fprintf(out, "       %6s %s\n", "", marks.c_str());
    std::fprintf(out, "child  %6s %s %s\n", at(c_first).c_str(), c.c_str(), at(c_last).c_str());
  }
  for (const std::string& m : mutation_names(a, from, to)) {
    std::fprintf(out, "  %s\n", m.c_str());
  }
}

}  // namespace

// Names follow column order and matches add none, so identical genomes give an empty list. A
// substitution gives positions in both genomes, an insertion only the child's and a deletion only
// the parent's.
std::vector<std::string> mutation_names(const history::EditAlignment& a,
                                        const std::vector<rundata::Instruction>& from,
                                        const std::vector<rundata::Instruction>& to) {
  auto name = [](const std::vector<rundata::Instruction>& g, int i) {
    return rundata::inst_name(rundata::inst_of(g[static_cast<std::size_t>(i)]));
  };
  std::vector<std::string> names;
  for (const history::EditColumn& e : a.columns) {
    switch (e.kind) {
      case history::EditKind::kSubstitution:
        names.push_back(std::string(kind_name(e.kind)) + " at " + std::to_string(e.from) +
                        " (child " + std::to_string(e.to) + "): " + name(from, e.from) + " -> " +
                        name(to, e.to));
        break;
      case history::EditKind::kInsertion:
        names.push_back(std::string(kind_name(e.kind)) + " at child " + std::to_string(e.to) +
                        ": " + name(to, e.to));
        break;
      case history::EditKind::kDeletion:
        names.push_back(std::string(kind_name(e.kind)) + " at " + std::to_string(e.from) + ": " +
                        name(from, e.from));
        break;
      case history::EditKind::kMatch:
        break;
    }
  }
  return names;
}

// Each step takes one of three forms: a root line, a line for a step without an alignment, or a
// heading followed by the laid-out alignment.
void write_lineage_pair(const history::Lineage& line,
                        const history::Phylogeny& tree,
                        const history::GenotypeTable& table,
                        std::FILE* out) {
  bool first = true;
  for (const history::LineageStep& s : line.steps) {
    const history::PhyloNode& n = tree.node(s.node);
    // Written before the early continues, so a blank line separates steps of every form and none
    // precedes the first.
    std::fprintf(out, "%s", first ? "" : "\n");
    first = false;
    // Must come before the parent's node is looked up, as a root's negative parent is no node id.
    if (s.parent < 0) {
      std::fprintf(out, "%s: the root of its tree, from %s million instructions\n",
                   n.genotype.c_str(), history::millions_text(n.origin_time).c_str());
      continue;
    }
    const history::PhyloNode& p = tree.node(s.parent);
    if (!s.alignment) {
      std::fprintf(out, "%s from %s: its parent is not saved; the line ends here\n",
                   n.genotype.c_str(), p.genotype.c_str());
      continue;
    }
    const history::EditAlignment& a = *s.alignment;
    std::fprintf(
        out, "%s from %s at %s million instructions: %s, %s, %s (edit distance %d)\n",
        n.genotype.c_str(), p.genotype.c_str(), history::millions_text(n.origin_time).c_str(),
        plural(a.substitutions, "substitution").c_str(), plural(a.insertions, "insertion").c_str(),
        plural(a.deletions, "deletion").c_str(), a.distance());
    // The record numbers index the table unchecked and are used only once the step is known to
    // have an alignment. The parent's genome goes first, matching the from side of the columns.
    write_pair_step(a, table.records[static_cast<std::size_t>(p.record)].genome,
                    table.records[static_cast<std::size_t>(n.record)].genome, out);
  }
}

}  // namespace tables
