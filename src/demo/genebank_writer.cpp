// Fields that no command interprets still get plausible values: the origin
// clock ticks three seconds per million instructions from a fixed date, the
// metabolic records give the cost of one copy, and the flag bits say which
// threshold the genotype passed. The index leaves room for a tenth more
// records, as a genebank that is still growing would.
#include "demo/genebank_writer.h"

#include "rundata/series_output.h"

#include <cstdint>
#include <cstdio>

namespace demo {
namespace {

constexpr int kHeadBytes = 14;
constexpr int kIndexBytes = 67;
constexpr std::uint32_t kOriginClock = 709251200;  // seconds, the first run's date

void put_label(std::string& out, std::uint16_t label) {
  out += label_text(label);
}

void put_event(std::string& out, std::uint64_t time) {
  rundata::put32(out, static_cast<std::int64_t>(time / 1000000));
  rundata::put32(out, static_cast<std::int64_t>(time % 1000000));
}

void put_metabolism(std::string& out, const SavedGenotype& g, int extra) {
  rundata::put32(out, g.size * 11 + extra);  // instructions executed for one copy
  rundata::put32(out, 0);                    // error flags
  rundata::put32(out, g.size);               // instructions moved to the daughter
  out += static_cast<char>(1);      // the daughter bred true
}

// Instruction bytes: opcode with the read flag, and the exec flag on every
// instruction that is not part of a template.
std::uint8_t saved_instruction(const std::vector<std::uint8_t>& code, std::size_t i) {
  constexpr std::uint8_t kExec = 0x20, kRead = 0x80;
  std::uint8_t op = code[i] & 0x1f;
  bool template_bit = op == kNop0 || op == kNop1;
  return static_cast<std::uint8_t>(op | kRead | (template_bit ? 0 : kExec));
}

}  // namespace

std::string genebank_name(int size) {
  char name[16];
  std::snprintf(name, sizeof name, "%04d.gen", size);
  return name;
}

std::string genebank_bytes(const std::vector<SavedGenotype>& genotypes) {
  int n = static_cast<int>(genotypes.size());
  int size = n > 0 ? genotypes[0].size : 0;
  int n_alloc = n + (n + 9) / 10;
  std::string out = "ovr1";
  rundata::put32(out, kHeadBytes + std::int64_t{kIndexBytes} * n_alloc);
  rundata::put16(out, size);
  rundata::put16(out, n);
  rundata::put16(out, n_alloc);
  for (const SavedGenotype& g : genotypes) {
    put_label(out, g.label);
    put_label(out, g.parent_label);
    rundata::put16(out, g.parent_size);
    rundata::put32(out, g.parasite ? 3 : 1);  // bit 0 saved by population, bit 1 depends on a host
    rundata::put32(out, kOriginClock + 3 * static_cast<std::int64_t>(g.origin_time / 1000000));
    rundata::put16(out, g.max_prop_pop);
    rundata::put16(out, g.max_prop_inst);
    put_event(out, g.max_prop_time);
    rundata::put32(out, 0);  // place in the simulator's memory, meaningless in a file
    put_event(out, g.origin_time);
    put_metabolism(out, g, 0);
    put_metabolism(out, g, g.label % 7);
    out += static_cast<char>(0x10);  // haploid, track 0
  }
  out.append(static_cast<std::size_t>(kIndexBytes) * (n_alloc - n), '\0');
  for (const SavedGenotype& g : genotypes) {
    for (std::size_t i = 0; i < g.genome.code.size(); ++i) {
      out += static_cast<char>(saved_instruction(g.genome.code, i));
    }
    out.append(g.genome.genes.begin(), g.genome.genes.end());
  }
  return out;
}

}  // namespace demo
