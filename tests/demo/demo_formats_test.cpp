// The demo run's writers on tiny inputs, checked byte by byte against the
// file layouts, independently of the model.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <set>
#include <string>

#include "demo/break_writer.h"
#include "demo/diversity_writer.h"
#include "demo/genebank_writer.h"
#include "demo/instruction_set.h"
#include "demo/model.h"
#include "support/test_support.h"

namespace demo {
namespace {

using testing_support::le16;
using testing_support::le32;

TEST(BreakLine, WritesOnlyTheFieldsThatChanged) {
  const Event prev{100, 'b', 80, 1};
  const struct {
    Event e;
    const char* line;
  } cases[] = {
      {{126, 'b', 80, 1}, "1a\n"},        {{126, 'd', 80, 1}, "1a d\n"},
      {{126, 'b', 45, 1}, "1a 45\n"},     {{126, 'b', 80, 2}, "1a aab\n"},
      {{126, 'b', 45, 3}, "1a 45 aac\n"}, {{126, 'd', 80, 3}, "1a d aac\n"},
      {{126, 'd', 45, 1}, "1a d 45\n"},   {{126, 'd', 45, 3}, "1a d 45 aac\n"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(break_line(26, c.e, &prev), c.line) << c.line;
  }
  EXPECT_EQ(break_line(0xf423f, Event{0, 'b', 80, 1}, nullptr), "f423f b 80 aaa\n");
  EXPECT_EQ(break_line(0, Event{0, 'd', 1234, 17576}, nullptr), "0 d 1234 zzz\n");
}

TEST(LabelText, CountsInBase26FromAaa) {
  EXPECT_EQ(label_text(1), "aaa");
  EXPECT_EQ(label_text(2), "aab");
  EXPECT_EQ(label_text(27), "aba");
  EXPECT_EQ(label_text(677), "baa");
  EXPECT_EQ(label_text(17576), "zzz");
  EXPECT_EQ(label_text(0), "---");
}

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
    ASSERT_EQ(std::sscanf(line.c_str(), "%*[^x]x%lx%*[^\"]\"%[^\"]", &op, mn), 2) << line;
    EXPECT_EQ(op, static_cast<unsigned long>(line_no)) << line;
    EXPECT_LE(std::strlen(mn), 8u) << line;
    names.insert(mn);
    ++line_no;
  }
  EXPECT_EQ(line_no, 32);
  EXPECT_EQ(names.size(), 32u);
  for (const char* needed : {"nop_0", "nop_1", "jmp", "jmpb", "call", "adr", "adrb", "adrf"}) {
    EXPECT_TRUE(names.count(needed)) << needed;
  }
}

// Template uses: a template-using instruction and at least three nops after it.
int template_uses(const std::vector<std::uint8_t>& code) {
  std::set<std::string> users = {"jmp", "jmpb", "call", "adr", "adrb", "adrf"};
  int uses = 0;
  for (std::size_t i = 0; i + 3 < code.size(); ++i) {
    if (!users.count(kMnemonics[code[i]])) {
      continue;
    }
    std::size_t n = 0;
    while (i + 1 + n < code.size() && code[i + 1 + n] <= kNop1) {
      ++n;
    }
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
  EXPECT_TRUE(std::equal(parasite.code.begin() + 36, parasite.code.end(), host.code.end() - 9));
  for (std::uint8_t op : host.code) {
    EXPECT_LT(op, 32);
  }
}

TEST(DiversityRecord, BinaryIsLittleEndianWithGenotypePart) {
  DiversitySample s;
  s.num_cell = 0x01020304;
  s.num_size = 7;
  s.size_div = 1.5f;
  s.age_size = 300;
  s.num_geno = 40;
  s.geno_div = 2.25f;
  s.age_geno = -1;
  std::string rec = diversity_record(false, 1000000, s);
  ASSERT_EQ(rec.size(), 32u);
  EXPECT_EQ(le32(rec, 0), 1000000);
  EXPECT_EQ(rec.substr(4, 4), std::string("\x04\x03\x02\x01", 4));
  EXPECT_EQ(le32(rec, 8), 7);
  EXPECT_EQ(le32(rec, 12), 0x3fc00000);  // 1.5f
  EXPECT_EQ(le32(rec, 16), 300);
  EXPECT_EQ(le32(rec, 20), 40);
  EXPECT_EQ(le32(rec, 24), 0x40100000);  // 2.25f
  EXPECT_EQ(le32(rec, 28), -1);

  std::string head = diversity_head(false, 2.5e8);
  ASSERT_EQ(head.size(), 10u);
  EXPECT_EQ(head[0], '\0');
  EXPECT_EQ(head[1], '\1');
  double start;
  std::memcpy(&start, head.data() + 2, 8);  // the test machine is little-endian too
  EXPECT_EQ(start, 2.5e8);
}

TEST(DiversityRecord, TextReadsBackWithTheReadersConversions) {
  DiversitySample s;
  s.num_cell = 612;
  s.num_size = 9;
  s.size_div = 1.25f;
  s.age_size = 0x1234;
  s.num_geno = 77;
  s.geno_div = 3.5f;
  s.age_geno = 0xabc;
  std::string head = diversity_head(true, 123456789.0);
  ASSERT_NE(head[0], '\0');
  ASSERT_NE(head[1], '\0');
  double start = 0;
  ASSERT_EQ(std::sscanf(head.c_str(), "%*d %lf", &start), 1);
  EXPECT_EQ(start, 123456789.0);

  std::string line = diversity_record(true, 0x10000, s);
  ASSERT_LE(line.size(), 80u);
  unsigned long time, age_size, age_geno;
  long cells, sizes, genos;
  float size_div, geno_div;
  ASSERT_EQ(std::sscanf(line.c_str(), "%lx%ld%ld%f%lx%ld%f%lx", &time, &cells, &sizes, &size_div,
                        &age_size, &genos, &geno_div, &age_geno),
            8);
  EXPECT_EQ(time, 0x10000u);
  EXPECT_EQ(cells, 612);
  EXPECT_EQ(sizes, 9);
  EXPECT_EQ(size_div, 1.25f);
  EXPECT_EQ(age_size, 0x1234u);
  EXPECT_EQ(genos, 77);
  EXPECT_EQ(geno_div, 3.5f);
  EXPECT_EQ(age_geno, 0xabcu);
}

TEST(DiversityRanges, BoundsCoverTheLargestValues) {
  DiversityRanges r;
  DiversitySample s;
  s.time = 412000000;
  s.num_cell = 640;
  s.size_div = 0.9f;
  r.add(s);
  s.time = 1000;
  s.num_cell = 700;
  r.add(s);
  std::string text = r.text();
  const struct {
    const char* name;
    double max;
  } want[] = {{"Time", 412000000}, {"NumCell", 700}, {"SizeDiv", 0.9f}, {"NumGeno", 0}};
  for (const auto& w : want) {
    std::size_t at = text.find(std::string(w.name) + " ");
    ASSERT_NE(at, std::string::npos) << w.name;
    float lo = -1, hi = -1;
    ASSERT_EQ(std::sscanf(text.c_str() + at, "%*s%f%f", &lo, &hi), 2) << w.name;
    EXPECT_EQ(lo, 0) << w.name;
    EXPECT_GE(hi, w.max) << w.name;
    EXPECT_LE(hi, w.max * 1.2 + 1) << w.name;
  }
  EXPECT_EQ(std::count(text.begin(), text.end(), '\n'), 8);
}

TEST(GenebankBytes, HeaderIndexAndGenomesFollowTheLayout) {
  SavedGenotype a;
  a.size = 5;
  a.label = 1;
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
    std::size_t at = static_cast<std::size_t>(g_off) + 2 * k * size;
    for (int i = 0; i < size; ++i) {
      EXPECT_EQ(static_cast<unsigned char>(bytes[at + i]) & 0x1f, g.genome.code[i]);
      EXPECT_EQ(static_cast<unsigned char>(bytes[at + size + i]), g.genome.genes[i]);
    }
  }
}

}  // namespace
}  // namespace demo
