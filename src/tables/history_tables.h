// The evolutionary history as tables: the genotype table of a genebank, the
// phylogeny (the ALife data standard's CSV, JSON, Newick, the edge list of
// Muller plots) and a line of descent (a table, or "pair": each step's
// alignment laid out for reading with its mutations named). The run's
// numbers join in when a replay's tracker is given. Start at write_genotypes.
#pragma once

#include <cstdio>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "history/genotype_table.h"
#include "history/lineage.h"
#include "history/phylogeny.h"
#include "history/run_tracker.h"
#include "tables/table_writer.h"

namespace tables {

// One row per record; genome: add its letters (the table read with genomes).
void write_genotypes(const history::GenotypeTable& table,
                     bool genome,
                     Format format,
                     std::FILE* out);

enum class PhylogenyFormat { kAlife, kJson, kNewick, kEdges };
// "alife", "json", "newick" or "edges"; nothing for any other name.
std::optional<PhylogenyFormat> phylogeny_format_named(std::string_view name);

// The phylogeny; run: the replay's counts, for the run's columns, or null.
void write_phylogeny(const history::Phylogeny& tree,
                     const history::GenotypeTable& table,
                     const history::RunTracker* run,
                     PhylogenyFormat format,
                     std::FILE* out);

// A line of descent as a table, one row per step.
void write_lineage(const history::Lineage& line,
                   const history::Phylogeny& tree,
                   const history::RunTracker* run,
                   Format format,
                   std::FILE* out);

// Each mutation of an alignment of from to to, named as the pair layout
// lists them: "substitution at 12 (child 12): nop0 -> nop1".
std::vector<std::string> mutation_names(const history::EditAlignment& a,
                                        const std::vector<rundata::Instruction>& from,
                                        const std::vector<rundata::Instruction>& to);

// The same line, each step's alignment laid out in lines of 60 columns with
// its mutations listed by mnemonic (the opcode map must have been read).
void write_lineage_pair(const history::Lineage& line,
                        const history::Phylogeny& tree,
                        const history::GenotypeTable& table,
                        std::FILE* out);

}  // namespace tables
