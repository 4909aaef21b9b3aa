// The demo's saved genotypes as genebank entries, their instructions with
// the flags a genotype saved from a running soup carries.
#include "demo/genebank_writer.h"

#include <cstdint>

namespace demo {
namespace {

// Instruction bytes: opcode with the read flag, and the exec flag on every
// instruction that is not part of a template.
std::uint8_t saved_instruction(const std::vector<std::uint8_t>& code, std::size_t i) {
  constexpr std::uint8_t kExec = 0x20, kRead = 0x80;
  std::uint8_t op = code[i] & 0x1f;
  bool template_bit = op == kNop0 || op == kNop1;
  return static_cast<std::uint8_t>(op | kRead | (template_bit ? 0 : kExec));
}

}  // namespace

std::string genebank_bytes(const std::vector<SavedGenotype>& genotypes) {
  std::vector<rundata::GenebankEntry> entries;
  entries.reserve(genotypes.size());
  for (const SavedGenotype& g : genotypes) {
    rundata::GenebankEntry e{
        g.size,        g.label,        g.parent_size,   g.parent_label,  g.parasite,
        g.origin_time, g.max_prop_pop, g.max_prop_inst, g.max_prop_time, {},
        g.genome.genes};
    for (std::size_t i = 0; i < g.genome.code.size(); ++i) {
      e.instructions.push_back(saved_instruction(g.genome.code, i));
    }
    entries.push_back(std::move(e));
  }
  return rundata::genebank_bytes(entries);
}

}  // namespace demo
