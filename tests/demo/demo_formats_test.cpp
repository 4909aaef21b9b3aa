// The demo run's writers on tiny inputs, checked byte by byte against the
// file layouts, independently of the model.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <set>
#include <string>

#include "demo/genebank_writer.h"
#include "demo/instruction_set.h"
#include "demo/model.h"
#include "support/test_support.h"

namespace demo {
namespace {

using testing_support::le16;
using testing_support::le32;

// Checks the demo writers from the reader's side, by parsing their output instead of comparing it
// with a stored copy. The opcode map is scanned line by line, the two founding genomes are
// compared with each other and their template uses counted through kMnemonics, and a genebank of
// two small genotypes is decoded at fixed byte offsets. The tests share no state, so they can run
// in any order.
TEST(OpcodeMap, NamesEachOpcodeOnceInReadableLines) {
  std::string text = opcode_map_text();
  std::set<std::string> names;
  int line_no = 0;
  std::size_t start = 0;
  while (start < text.size()) {
    std::size_t end = text.find('\n', start);
    std::string line = text.substr(start, end - start + 1);
    start = end + 1;
    ASSERT_GT(line.size(), 3u) << line;  // shorter lines would end the map
    unsigned long op = 0;
    char mn[84] = {};
    // The starred parts skip to the first x and then to the first quote without being counted, so
    // 2 means that both the hex opcode and the quoted name were read.
    ASSERT_EQ(std::sscanf(line.c_str(), "%*[^x]x%lx%*[^\"]\"%[^\"]", &op, mn), 2) << line;
    EXPECT_EQ(op, static_cast<unsigned long>(line_no)) << line;
    EXPECT_LE(std::strlen(mn), 8u) << line;
    names.insert(mn);
    ++line_no;
  }
  EXPECT_EQ(line_no, 32);
  // The set drops duplicates, so 32 names from 32 lines means that no name occurs twice.
  EXPECT_EQ(names.size(), 32u);
  for (const char* needed : {"nop_0", "nop_1", "jmp", "jmpb", "call", "adr", "adrb", "adrf"}) {
    EXPECT_TRUE(names.count(needed)) << needed;
  }
}

// Template uses: a template-using instruction and at least three nops after it.
int template_uses(const std::vector<std::uint8_t>& code) {
  std::set<std::string> users = {"jmp", "jmpb", "call", "adr", "adrb", "adrf"};
  int uses = 0;
  // Stops where fewer than three instructions follow, since no use could fit there.
  for (std::size_t i = 0; i + 3 < code.size(); ++i) {
    if (!users.count(kMnemonics[code[i]])) {
      continue;
    }
    std::size_t n = 0;
    while (i + 1 + n < code.size() && code[i + 1 + n] <= kNop1) {
      ++n;
    }
    // A run of nops adds one use however long it is: three or five after a jmp both add 1, two add
    // 0.
    uses += n >= 3;
  }
  return uses;
}

TEST(FoundingGenomes, AncestorUsesTemplatesAndParasiteSharesItsCode) {
  Genome host = ancestor_genome();
  Genome parasite = parasite_genome(host);
  ASSERT_EQ(host.code.size(), 80u);
  ASSERT_EQ(host.genes.size(), 80u);
  ASSERT_EQ(parasite.code.size(), 45u);
  EXPECT_EQ(template_uses(host.code), 6);
  // The parasite keeps the ancestor's first 36 instructions and its last 9.
  EXPECT_TRUE(std::equal(parasite.code.begin(), parasite.code.begin() + 36, host.code.begin()));
  // Parasite positions 36 to 44 must equal host positions 71 to 79; 36 + 9 gives the 45
  // instructions.
  EXPECT_TRUE(std::equal(parasite.code.begin() + 36, parasite.code.end(), host.code.end() - 9));
  for (std::uint8_t op : host.code) {
    EXPECT_LT(op, 32);
  }
}

TEST(GenebankBytes, HeaderIndexAndGenomesFollowTheLayout) {
  SavedGenotype a;
  a.size = 5;
  a.label = 1;
  // Times are stored as millions and a remainder in two fields, so 3000123 is read back below as 3
  // and 123, and 7000042 as 7 and 42.
  a.origin_time = 3000123;
  a.max_prop_pop = 2500;
  a.max_prop_inst = 1200;
  a.max_prop_time = 7000042;
  a.genome.code = {0, 1, 14, 0, 31};
  a.genome.genes = {1, 1, 2, 2, 4};
  SavedGenotype b = a;
  b.label = 28;  // "abb"
  b.parent_size = 5;
  b.parent_label = 1;
  b.genome.code = {1, 1, 1, 20, 2};
  std::string bytes = genebank_bytes({a, b});

  EXPECT_EQ(bytes.substr(0, 3), "ovr");
  EXPECT_TRUE(std::isdigit(static_cast<unsigned char>(bytes[3])));
  int size = le16(bytes, 8), n = le16(bytes, 10), n_alloc = le16(bytes, 12);
  std::int64_t g_off = le32(bytes, 4);
  EXPECT_EQ(size, 5);
  EXPECT_EQ(n, 2);
  EXPECT_GE(n_alloc, n);
  // The genomes start after a 14-byte header and 67 bytes for each allocated record, used or not.
  // With n_alloc 2 that is offset 148, and the file ends at 148 + 2 * 5 * 2 = 168.
  EXPECT_EQ(g_off, 14 + 67 * n_alloc);
  ASSERT_EQ(static_cast<std::int64_t>(bytes.size()), g_off + 2 * size * n);

  std::size_t rec = 14 + 67;  // the second record
  EXPECT_EQ(bytes.substr(rec, 3), "abb");
  EXPECT_EQ(bytes.substr(rec + 3, 3), "aaa");
  EXPECT_EQ(le16(bytes, rec + 6), 5);
  EXPECT_EQ(le16(bytes, rec + 16), 2500);
  EXPECT_EQ(le16(bytes, rec + 18), 1200);
  EXPECT_EQ(le32(bytes, rec + 20), 7);
  EXPECT_EQ(le32(bytes, rec + 24), 42);
  EXPECT_EQ(le32(bytes, rec + 32), 3);
  EXPECT_EQ(le32(bytes, rec + 36), 123);
  EXPECT_EQ(static_cast<unsigned char>(bytes[rec + 66]) >> 4, 1);  // haploid
  EXPECT_EQ(bytes.substr(14 + 3, 3), "---");                       // the first has no parent

  // Genome k at g_off + 2 * k * size: instructions (opcode in bits 0-4), then gene bits.
  for (int k = 0; k < 2; ++k) {
    const SavedGenotype& g = k == 0 ? a : b;
    // Each genome takes size instruction bytes and then size gene bytes, so with size 5 the second
    // starts 10 bytes after the first.
    std::size_t at = static_cast<std::size_t>(g_off) + 2 * k * size;
    for (int i = 0; i < size; ++i) {
      EXPECT_EQ(static_cast<unsigned char>(bytes[at + i]) & 0x1f, g.genome.code[i]);
      EXPECT_EQ(static_cast<unsigned char>(bytes[at + size + i]), g.genome.genes[i]);
    }
  }
}

}  // namespace
}  // namespace demo
