// Writes small genebank files and opcode maps for the tests, byte by byte in
// the file format's little-endian layout, so each test builds exactly the
// file it needs (duplicate labels, damaged headers, short files).
#pragma once

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace genome_test {

struct Entry {
  std::string label = "aaa";
  std::string parent = "aaa";
  std::int16_t psize = 0;
  std::int16_t mpp = 0;
  std::int16_t mpi = 0;
  std::uint8_t pt = 0;
  std::vector<std::uint8_t> genome = {};  // size bytes; the gene bits are written as 0x5a
  std::int32_t origin_m = 7;              // originI: millions and instructions
  std::int32_t origin_i = 8;
};

struct Bank {
  std::int16_t size = 0;
  std::vector<Entry> entries;
  static constexpr int kDefault = -100000;
  int n = kDefault;        // header n; by default the number of entries
  int n_alloc = kDefault;  // header n_alloc; by default n
  long g_off = -1;         // -1: right after the index
  long cut_to = -1;        // truncate the file to this many bytes; -1: keep
};

inline void put16(std::string& s, int v) {
  s += static_cast<char>(v & 0xff);
  s += static_cast<char>((v >> 8) & 0xff);
}

inline void put32(std::string& s, long v) {
  for (int k = 0; k < 4; ++k) {
    s += static_cast<char>((v >> (8 * k)) & 0xff);
  }
}

inline void write_bank(const std::filesystem::path& path, const Bank& b) {
  int n = b.n != Bank::kDefault ? b.n : static_cast<int>(b.entries.size());
  int n_alloc = b.n_alloc != Bank::kDefault ? b.n_alloc : n;
  long g_off = b.g_off >= 0 ? b.g_off : 14 + 67L * static_cast<long>(b.entries.size());
  std::string s = "gb0";
  s += '4';
  put32(s, g_off);
  put16(s, b.size);
  put16(s, n);
  put16(s, n_alloc);
  for (const Entry& e : b.entries) {
    std::string rec;
    rec += e.label.substr(0, 3);
    rec += e.parent.substr(0, 3);
    put16(rec, e.psize);
    put32(rec, 0x01020304);  // bits
    put32(rec, 77);          // originC
    put16(rec, e.mpp);
    put16(rec, e.mpi);
    put32(rec, 5);  // mppT
    put32(rec, 6);
    put32(rec, 0);           // ptr
    put32(rec, e.origin_m);  // originI
    put32(rec, e.origin_i);
    rec += std::string(26, '\0');  // d1, d2
    rec += static_cast<char>(e.pt);
    s += rec;
  }
  s.resize(static_cast<std::size_t>(std::max<long>(g_off, static_cast<long>(s.size()))), '\0');
  for (const Entry& e : b.entries) {
    std::string g(e.genome.begin(), e.genome.end());
    g.resize(static_cast<std::size_t>(b.size), '\0');
    s += g;
    s += std::string(static_cast<std::size_t>(b.size), '\x5a');
  }
  if (b.cut_to >= 0) {
    s.resize(static_cast<std::size_t>(b.cut_to));
  }
  std::ofstream(path, std::ios::binary) << s;
}

// The test map: nop_0 = 0, nop_1 = 1, the six template users at 2..7, then
// made-up mnemonics "ins08" ... "ins31".
inline std::string test_map_text() {
  const char* named[] = {"nop_0", "nop_1", "jmp", "jmpb", "call", "adr", "adrb", "adrf"};
  std::string s;
  for (int op = 0; op < 32; ++op) {
    char line[40];
    if (op < 8) {
      std::snprintf(line, sizeof line, "op 0x%02x \"%s\"\n", op, named[op]);
    } else {
      std::snprintf(line, sizeof line, "op 0x%02x \"ins%02d\"\n", op, op);
    }
    s += line;
  }
  return s;
}

inline void write_text(const std::filesystem::path& path, const std::string& text) {
  std::ofstream(path, std::ios::binary) << text;
}

// Deterministic genomes for the engine's tests.
struct Lcg {
  std::uint32_t state;
  std::uint8_t next() {
    state = state * 1664525u + 1013904223u;
    return static_cast<std::uint8_t>(state >> 24);
  }
};

inline std::vector<std::uint8_t> random_genome(std::uint32_t seed, int n) {
  Lcg r{seed};
  std::vector<std::uint8_t> g(static_cast<std::size_t>(n));
  for (auto& b : g) {
    b = r.next();
  }
  return g;
}

}  // namespace genome_test
