// Fields that no command interprets still get plausible values: the origin
// clock ticks three seconds per million instructions from a fixed date, the
// metabolic records give the cost of one copy, and the flag bits say which
// threshold the genotype passed. The index leaves room for a tenth more
// records, as a genebank that is still growing would.
#include "rundata/genebank_writer.h"

#include <cstdio>

#include "rundata/break_line.h"
#include "rundata/break_writer.h"
#include "rundata/genebank.h"
#include "rundata/series_output.h"

namespace rundata {
namespace {

constexpr std::uint32_t kOriginClock = 709251200;  // seconds, the first run's date

void put_label(std::string& out, std::uint16_t label) {
  out += label_text(label);
}

void put_event(std::string& out, std::uint64_t time) {
  put32(out, static_cast<std::int64_t>(time / kMillion));
  put32(out, static_cast<std::int64_t>(time % kMillion));
}

void put_metabolism(std::string& out, const GenebankEntry& g, int extra) {
  put32(out, g.size * 11 + extra);  // instructions executed for one copy
  put32(out, 0);                    // error flags
  put32(out, g.size);               // instructions moved to the daughter
  out += static_cast<char>(1);      // the daughter bred true
}

}  // namespace

std::string genebank_name(int size) {
  char name[16];
  std::snprintf(name, sizeof name, "%04d.gen", size);
  return name;
}

std::string genebank_bytes(const std::vector<GenebankEntry>& genotypes) {
  int n = static_cast<int>(genotypes.size());
  int size = n > 0 ? genotypes[0].size : 0;
  int n_alloc = n + (n + 9) / 10;
  std::string out = "ovr1";
  put32(out, kHeadBytes + std::int64_t{kIndxBytes} * n_alloc);
  put16(out, size);
  put16(out, n);
  put16(out, n_alloc);
  for (const GenebankEntry& g : genotypes) {
    put_label(out, g.label);
    put_label(out, g.parent_label);
    put16(out, g.parent_size);
    put32(out, g.parasite ? 3 : 1);  // bit 0 saved by population, bit 1 depends on a host
    put32(out, kOriginClock + 3 * static_cast<std::int64_t>(g.origin_time / kMillion));
    put16(out, g.max_prop_pop);
    put16(out, g.max_prop_inst);
    put_event(out, g.max_prop_time);
    put32(out, 0);  // place in the simulator's memory, meaningless in a file
    put_event(out, g.origin_time);
    put_metabolism(out, g, 0);
    put_metabolism(out, g, g.label % 7);
    out += static_cast<char>(0x10);  // haploid, track 0
  }
  out.append(static_cast<std::size_t>(kIndxBytes) * (n_alloc - n), '\0');
  for (const GenebankEntry& g : genotypes) {
    out.append(g.instructions.begin(), g.instructions.end());
    out.append(g.gene_bits.begin(), g.gene_bits.end());
  }
  return out;
}

}  // namespace rundata
