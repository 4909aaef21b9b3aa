// Writing genebank files (the demo run writes its own): one file per genome
// size ("0080.gen"), a 14-byte header, one 67-byte index record per saved
// genotype and then, per genotype, its instructions followed by its gene
// bits, the layout that genebank.h reads. All numbers are little-endian and
// written byte by byte.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace rundata {

// One genotype as a genebank file records it.
struct GenebankEntry {
  std::uint16_t size = 0;
  std::uint16_t label = 0;         // genotype number, written as its letters (label_text)
  std::uint16_t parent_size = 0;   // 0 for the ancestor
  std::uint16_t parent_label = 0;  // 0 for the ancestor
  bool parasite = false;           // depends on a host: flag bit 1
  std::uint64_t origin_time = 0;   // its first birth, instructions
  std::int16_t max_prop_pop = 0;   // ten-thousandths of the creatures
  std::int16_t max_prop_inst = 0;  // ten-thousandths of the occupied memory
  std::uint64_t max_prop_time = 0;
  std::vector<std::uint8_t> instructions;  // as saved: opcode and the exec/write/read flags
  std::vector<std::uint8_t> gene_bits;     // one byte per instruction
};

// The bytes of the genebank file holding these genotypes, all of one size,
// in this order.
std::string genebank_bytes(const std::vector<GenebankEntry>& genotypes);

// "0080.gen" for size 80.
std::string genebank_name(int size);

}  // namespace rundata
