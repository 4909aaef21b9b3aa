// Writes a large genebank for the history benchmarks through the demo's own
// genebank writer: "tree N" spreads N genotypes over sizes of 1,000 labels
// each, every one the child of a genotype saved before it; "chain N L" is
// one line of descent of N genotypes of L instructions, each one to three
// substitutions away from its parent.
// usage: genebank_gen DIR tree N | genebank_gen DIR chain N L
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <map>
#include <string>
#include <vector>

#include "rundata/genebank_writer.h"

namespace {

struct Rng {
  std::uint64_t s = 88172645463325252ull;
  std::uint32_t next(std::uint32_t n) {
    s ^= s << 13;
    s ^= s >> 7;
    s ^= s << 17;
    return static_cast<std::uint32_t>(s % n);
  }
};

std::vector<std::uint8_t> random_genome(Rng& r, int length) {
  std::vector<std::uint8_t> g(static_cast<std::size_t>(length));
  for (auto& b : g) {
    b = static_cast<std::uint8_t>(r.next(32));
  }
  return g;
}

rundata::GenebankEntry entry(int size, int label, std::uint64_t origin) {
  rundata::GenebankEntry e;
  e.size = static_cast<std::uint16_t>(size);
  e.label = static_cast<std::uint16_t>(label);
  e.origin_time = origin;
  e.max_prop_time = origin + 1000;
  e.max_prop_pop = 12;
  e.max_prop_inst = 9;
  return e;
}

bool write_all(const std::string& dir,
               const std::map<int, std::vector<rundata::GenebankEntry>>& by_size) {
  for (const auto& [size, entries] : by_size) {
    std::ofstream out(dir + "/" + rundata::genebank_name(size), std::ios::binary);
    out << rundata::genebank_bytes(entries);
    if (!out) {
      return false;
    }
  }
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 4) {
    std::fprintf(stderr, "usage: genebank_gen DIR tree N | genebank_gen DIR chain N L\n");
    return 2;
  }
  const std::string dir = argv[1];
  const std::string kind = argv[2];
  const int n = std::atoi(argv[3]);
  Rng r;
  std::map<int, std::vector<rundata::GenebankEntry>> by_size;
  if (kind == "tree") {
    constexpr int kPerSize = 1000;
    std::vector<std::pair<int, int>> saved;  // size and label of each genotype so far
    for (int k = 0; k < n; ++k) {
      const int size = 60 + k % ((n + kPerSize - 1) / kPerSize);
      const int label = static_cast<int>(by_size[size].size()) + 1;
      rundata::GenebankEntry e = entry(size, label, 1000ull * static_cast<std::uint64_t>(k));
      if (k > 0) {
        // Mostly a recent genotype, sometimes any earlier one.
        const int back = r.next(4) == 0 ? static_cast<int>(r.next(static_cast<std::uint32_t>(k)))
                                        : static_cast<int>(r.next(std::min(k, 50)));
        const auto& p = saved[static_cast<std::size_t>(k - 1 - back)];
        e.parent_size = static_cast<std::uint16_t>(p.first);
        e.parent_label = static_cast<std::uint16_t>(p.second);
      }
      e.instructions = random_genome(r, size);
      e.gene_bits.assign(e.instructions.size(), 0);
      by_size[size].push_back(std::move(e));
      saved.emplace_back(size, label);
    }
  } else if (kind == "chain" && argc >= 5) {
    const int length = std::atoi(argv[4]);
    std::vector<std::uint8_t> genome = random_genome(r, length);
    for (int k = 0; k < n; ++k) {
      rundata::GenebankEntry e = entry(length, k + 1, 1000ull * static_cast<std::uint64_t>(k));
      if (k > 0) {
        e.parent_size = static_cast<std::uint16_t>(length);
        e.parent_label = static_cast<std::uint16_t>(k);
        for (std::uint32_t m = 0, edits = 1 + r.next(3); m < edits; ++m) {
          genome[r.next(static_cast<std::uint32_t>(length))] =
              static_cast<std::uint8_t>(r.next(32));
        }
      }
      e.instructions = genome;
      e.gene_bits.assign(genome.size(), 0);
      by_size[length].push_back(std::move(e));
    }
  } else {
    std::fprintf(stderr, "usage: genebank_gen DIR tree N | genebank_gen DIR chain N L\n");
    return 2;
  }
  return write_all(dir, by_size) ? 0 : 1;
}
