// The saved genotypes of a genebank directory as one table: every record of
// every NNNN.gen file, in size order and then index order, with its parent,
// origin and peak shares in plain units. A directory with no genebank file,
// a file cut short or whose header counts more records than it holds is
// refused whole, so no table is ever made from part of a file. Start at
// read_genotype_table().
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "rundata/genebank.h"

namespace history {

// One saved genotype, decoded from its index record.
struct GenotypeRecord {
  std::string genotype;             // "0045aaa": size and label, as the run summaries name it
  std::int32_t size = 0;            // genome size, from its file's header
  std::string label;                // "aaa"
  std::string parent;               // "0080aaa"; empty when it has no parent (parent size 0)
  std::int32_t parent_size = 0;     // 0 for no parent
  std::string parent_label;         // the record's parent label, also when the size is 0
  std::uint64_t origin_time = 0;    // instructions: originI.m x 1,000,000 + originI.i
  double max_prop_pop = 0;          // the highest share of the creatures, a fraction
  double max_prop_inst = 0;         // the highest share of the instructions, a fraction
  std::uint64_t max_prop_time = 0;  // instructions, when max_prop_pop was reached
  rundata::indx_t index;            // the record as read, for its other fields
  std::string file;                 // "0045.gen"
  long position = 0;                // index position in its file
  std::vector<rundata::Instruction> genome;  // when the table was read with genomes
};

struct GenotypeTable {
  std::string directory;                // the genebank directory as given
  std::vector<GenotypeRecord> records;  // every genotype once: the first record of a label counts
  std::vector<std::string> warnings;    // what was left out and why, for stderr
};

// "0045aaa" from a size and a label of up to three characters.
std::string genotype_name(std::int32_t size, std::string_view label);
// A genotype named on a command line: "0045aaa" or "45aaa"; the canonical
// name, or empty when it is not digits followed by three lower-case letters.
std::string parse_genotype_name(std::string_view text);

// Reads every genebank file of directory ("NNNN.gen", four or more digits)
// into table. genomes: also each genome. False with error set when there is
// no genebank file, one cannot be read, or one is cut short or damaged.
bool read_genotype_table(std::string_view directory,
                         bool genomes,
                         GenotypeTable& table,
                         std::string& error);

}  // namespace history
