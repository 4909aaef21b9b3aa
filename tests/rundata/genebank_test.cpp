// The genebank reader on hand-built files, and the opcode map's line rules.
#include "rundata/genebank.h"

#include <gtest/gtest.h>

#include "support/genebank_writer.h"
#include "support/scratch_dir.h"

namespace rundata {
namespace {

using genome_test::Bank;
using genome_test::Entry;

// A genome read from a file that reads: the status stays clean.
std::optional<std::vector<Instruction>> genotype_of(std::string_view dir,
                                                    std::string_view file,
                                                    std::string_view label) {
  // The status is fresh for each call and must still be ok when no genome comes back, so a label
  // that is not in the file counts as an absence, not as a failure.
  GenebankStatus status;
  auto genome = read_genotype(dir, file, label, status);
  EXPECT_TRUE(status.ok()) << file;
  return genome;
}

// Counts up from base, so a genome read from the wrong offset differs from the one expected:
// filled(4, 20) is 20, 21, 22, 23.
std::vector<std::uint8_t> filled(int n, std::uint8_t base) {
  std::vector<std::uint8_t> g(static_cast<std::size_t>(n));
  for (int i = 0; i < n; ++i) {
    g[static_cast<std::size_t>(i)] = static_cast<std::uint8_t>(base + i);
  }
  return g;
}

TEST(GetGentype, TakesTheFirstOfTwoEqualLabels) {
  testing_support::ScratchDir scratch;
  const std::filesystem::path dir = scratch.path();
  Bank b;
  b.size = 4;
  // The two "aaa" entries start at 20 and 30, so the genome shows which one was taken; they also
  // stand behind "aab", so the match is not simply position 0.
  b.entries = {{.label = "aab", .genome = filled(4, 10)},
               {.label = "aaa", .genome = filled(4, 20)},
               {.label = "aaa", .genome = filled(4, 30)}};
  genome_test::write_bank(dir / "0004.gen", b);
  auto g = genotype_of(dir.string(), "0004.gen", "aaa");
  ASSERT_TRUE(g.has_value());
  EXPECT_EQ(*g, filled(4, 20));
  // A label has to match whole: an unknown one, a prefix, an empty one and one with a letter too
  // many each find nothing.
  EXPECT_FALSE(genotype_of(dir.string(), "0004.gen", "aac").has_value());
  EXPECT_FALSE(genotype_of(dir.string(), "0004.gen", "aa").has_value());
  EXPECT_FALSE(genotype_of(dir.string(), "0004.gen", "").has_value());
  EXPECT_FALSE(genotype_of(dir.string(), "0004.gen", "aaab").has_value());
}

TEST(GetGen, ReadsPositionThreeAtItsOffsetAndFillsTheRecord) {
  testing_support::ScratchDir scratch;
  const std::filesystem::path dir = scratch.path();
  Bank b;
  b.size = 80;
  for (int k = 0; k < 5; ++k) {
    Entry e;
    // Labels run from "aaa" to "aae" and each genome starts at its own position number, so
    // position 3 is "aad" with the values 3 to 82.
    e.label = std::string("aa") + static_cast<char>('a' + k);
    e.parent = "zzy";
    e.psize = 79;
    // The index keeps these two as whole ten-thousandths, which get_gen turns into fractions: 2500
    // becomes 0.25 and 125 becomes 0.0125.
    e.mpp = 2500;
    e.mpi = 125;
    // One byte holds two fields: the high four bits come back as ploidy 2, the low four as track
    // 1.
    e.pt = 0x21;
    e.genome = filled(80, static_cast<std::uint8_t>(k));
    b.entries.push_back(e);
  }
  b.g_off = 1000;  // genome data need not follow the index directly
  genome_test::write_bank(dir / "0080.gen", b);
  std::FILE* fp = std::fopen((dir / "0080.gen").c_str(), "rb");
  ASSERT_NE(fp, nullptr);
  GenebankStatus status;
  // The order matters: the header gives read_indx its counts, and the header and index together
  // give get_gen its place in the file, so fp stays open until the genome is read.
  head_t h = read_head(fp, status);
  EXPECT_EQ(h.g_off, 1000);
  EXPECT_EQ(h.size, 80);
  EXPECT_EQ(h.n, 5);
  std::vector<indx_t> indx = read_indx(fp, h, status);
  EXPECT_TRUE(status.ok());
  long k = find_gen(indx, "aad", h.n);
  ASSERT_EQ(k, 3);
  // A label that is not found gives h.n, one past the last position, so a caller has to compare
  // the result with n before using it as an index.
  EXPECT_EQ(find_gen(indx, "abc", h.n), 5);
  // The record supplies the genotype's fields while k fixes the offset of its data, so the two
  // must name the same position.
  auto g = get_gen(fp, h, indx[3], k);
  std::fclose(fp);
  // Position 3 starts at g_off + 3 * 2 * 80 = g_off + 480.
  EXPECT_EQ(g->genome, filled(80, 3));
  // A genotype's gene bits follow its instructions, which is why each position takes twice the
  // size, 160 bytes here.
  EXPECT_EQ(g->gbits, std::vector<std::uint8_t>(80, 0x5a));
  EXPECT_EQ(g->gen.size, 80);
  EXPECT_STREQ(g->gen.label, "aad");
  EXPECT_EQ(g->parent.size, 79);
  EXPECT_STREQ(g->parent.label, "zzy");
  // This and the other values not set in the loop above come from the defaults of the support
  // writer.
  EXPECT_EQ(g->bits, 0x01020304u);
  EXPECT_EQ(g->originC, 77);
  EXPECT_FLOAT_EQ(g->MaxPropPop, 0.25f);
  EXPECT_FLOAT_EQ(g->MaxPropInst, 0.0125f);
  EXPECT_EQ(g->mpp_time.m, 5);
  EXPECT_EQ(g->mpp_time.i, 6);
  EXPECT_EQ(g->originI.m, 7);
  EXPECT_EQ(g->originI.i, 8);
  EXPECT_EQ(g->ploidy, 2);
  EXPECT_EQ(g->track, 1);
}

TEST(ReadIndx, MakesRoomForNAllocAndSurvivesDamagedCounts) {
  testing_support::ScratchDir scratch;
  const std::filesystem::path dir = scratch.path();
  struct Case {
    const char* what;
    int n;
    int n_alloc;
    long cut_to;
    std::size_t records;
    bool found;
  };
  // The index gets the larger of n and n_alloc records, and none when both are zero or less: 2 and
  // 10 give 10, 3000 and 0 give 3000, -4 and 0 give 0. A cut at 14 + 67 + 20 leaves the header,
  // one whole record and 20 bytes of the second, so two records are allotted but "aab" is not
  // found. A cut at 9 falls inside the 14 header bytes, and no record is read.
  const Case cases[] = {
      {"room for n_alloc", 2, 10, -1, 10, true},
      {"n above n_alloc", 2, 1, -1, 2, true},
      {"n far beyond the file", 3000, 0, -1, 3000, true},
      {"negative n", -4, 0, -1, 0, false},
      {"file cut inside the index", 2, 2, 14 + 67 + 20, 2, false},
      {"file cut inside the header", 2, 2, 9, 0, false},
  };
  for (const Case& c : cases) {
    Bank b;
    b.size = 3;
    b.entries = {{.label = "aaa", .genome = {1, 2, 3}}, {.label = "aab", .genome = {4, 5, 6}}};
    b.n = c.n;
    b.n_alloc = c.n_alloc;
    b.cut_to = c.cut_to;
    genome_test::write_bank(dir / "0003.gen", b);
    std::FILE* fp = std::fopen((dir / "0003.gen").c_str(), "rb");
    GenebankStatus status;
    head_t h = read_head(fp, status);
    std::vector<indx_t> indx = read_indx(fp, h, status);
    std::fclose(fp);
    EXPECT_EQ(indx.size(), c.records) << c.what;
    // Opens the file again through read_genotype, which also checks that damaged counts and cut
    // files leave the status ok.
    auto g = genotype_of(dir.string(), "0003.gen", "aab");
    EXPECT_EQ(g.has_value(), c.found) << c.what;
  }
}

// A genome cut short keeps the header's size and has zeros where data is lacking; telling such a
// genome from a whole one is left to genebank_lookup, which answers kCut.
TEST(GetGentype, ShortGenomeDataStaysZero) {
  testing_support::ScratchDir scratch;
  const std::filesystem::path dir = scratch.path();
  Bank b;
  b.size = 6;
  b.entries = {{.label = "aaa", .genome = {9, 9, 9, 9, 9, 9}}};
  b.cut_to = 14 + 67 + 4;  // four instructions, no gene bits
  genome_test::write_bank(dir / "0006.gen", b);
  auto g = genotype_of(dir.string(), "0006.gen", "aaa");
  ASSERT_TRUE(g.has_value());
  EXPECT_EQ(*g, (std::vector<std::uint8_t>{9, 9, 9, 9, 0, 0}));

  // An offset that wraps negative in 32 bits reads nothing.
  b.cut_to = -1;
  b.size = 100;
  b.entries = {{.label = "aaa", .genome = filled(100, 1)},
               {.label = "aab", .genome = filled(100, 1)}};
  genome_test::write_bank(dir / "0100.gen", b);
  // Opened for update, since "wb" would empty the file just written.
  std::FILE* fp = std::fopen((dir / "0100.gen").c_str(), "r+b");
  ASSERT_NE(fp, nullptr);
  // Little-endian 0x7ffffff0, put over g_off at byte 4 of the header. Position 0 would still have
  // a positive offset, so the test asks for "aab" at position 1: 0x7ffffff0 + 2 * 100 is
  // 2147483832, which wraps to -2147483464.
  const unsigned char far_off[4] = {0xf0, 0xff, 0xff, 0x7f};
  std::fseek(fp, 4, SEEK_SET);
  std::fwrite(far_off, 1, 4, fp);
  std::fclose(fp);
  auto wrapped = genotype_of(dir.string(), "0100.gen", "aab");
  ASSERT_TRUE(wrapped.has_value());
  EXPECT_EQ(*wrapped, std::vector<std::uint8_t>(100, 0));
}

TEST(GetGentype, SizeZeroGivesAnEmptyGenome) {
  testing_support::ScratchDir scratch;
  const std::filesystem::path dir = scratch.path();
  Bank b;
  b.size = 0;
  b.entries = {{.label = "aaa"}};
  genome_test::write_bank(dir / "0000.gen", b);
  auto g = genotype_of(dir.string(), "0000.gen", "aaa");
  // A genotype of size 0 is present with no instructions, which differs from the empty optional of
  // a label not found.
  ASSERT_TRUE(g.has_value());
  EXPECT_TRUE(g->empty());
}

TEST(GenebankLookup, RefusesAGenomeTheFileCutsShort) {
  testing_support::ScratchDir scratch;
  const std::filesystem::path dir = scratch.path();
  Bank b;
  b.size = 6;
  b.entries = {{.label = "aaa", .genome = {1, 2, 3, 4, 5, 6}},
               {.label = "aab", .genome = {1, 2, 3, 4, 5, 6}}};
  // Where the genome data starts: a header of 14 bytes and two index records of 67, so 148.
  const long data = 14 + 2 * 67;
  struct Case {
    long cut_to;
    const char* label;
    GenotypeLookup expected;
  };
  const Case cases[] = {
      {-1, "aab", GenotypeLookup::kPresent},
      {-1, "abc", GenotypeLookup::kAbsent},
      // aab's genome starts after aaa's 12 bytes: it needs data + 18 bytes,
      // its gene bits are not read by the analyses.
      {data + 18, "aab", GenotypeLookup::kPresent},
      {data + 17, "aab", GenotypeLookup::kCut},
      {data + 17, "aaa", GenotypeLookup::kPresent},
      {data + 3, "aaa", GenotypeLookup::kCut},
  };
  for (const Case& c : cases) {
    b.cut_to = c.cut_to;
    genome_test::write_bank(dir / "0006.gen", b);
    EXPECT_EQ(genebank_lookup(dir.string(), "0006.gen", c.label), c.expected)
        << c.label << " cut to " << c.cut_to;
  }
  // A bank that does not exist has its own answer, apart from kAbsent for a label missing from a
  // bank that does.
  EXPECT_EQ(genebank_lookup(dir.string(), "0007.gen", "aaa"), GenotypeLookup::kNoFile);
}

TEST(GetGentype, SurvivesArbitraryBytes) {
  // Headers, counts and offsets of any value: the reader stays inside what
  // it allocated (the sanitizers watch) and a genome has the header's size.
  testing_support::ScratchDir scratch;
  const std::filesystem::path dir = scratch.path();
  for (std::uint32_t seed = 1; seed <= 300; ++seed) {
    // The loop counter is the seed and is printed on a failure, so a failing input can be made
    // again.
    genome_test::Lcg r{seed};
    // Up to 199 + 300 = 499 bytes, so some files end inside the header or index and others go on
    // past them.
    std::string bytes(r.next() % 200 + r.next() % 4 * 100, '\0');
    for (char& c : bytes) {
      // Weighting the bytes towards 'a' lets the label "aaa" turn up by chance, so that some
      // inputs get as far as reading a genome.
      c = static_cast<char>(r.next() % 4 == 0 ? 'a' : r.next());
    }
    genome_test::write_text(dir / "x.gen", bytes);
    auto g = genotype_of(dir.string(), "x.gen", "aaa");
    if (g && bytes.size() >= 10) {
      // Bytes 8 and 9 are the size as a signed little-endian 16-bit number, hence the check for
      // ten bytes: 50 00 in hex is 80, while ff ff is -1 and calls for an empty genome.
      int size = static_cast<std::int16_t>((static_cast<unsigned char>(bytes[9]) << 8) |
                                           static_cast<unsigned char>(bytes[8]));
      EXPECT_EQ(g->size(), static_cast<std::size_t>(std::max(size, 0))) << seed;
    }
    genome_test::write_text(dir / "opcode.map", bytes);
    read_opcode_map((dir / "opcode.map").string());
  }
}

// The readers end nothing: a file that is not there is a status with the
// error number it left, and a status that holds a failure stops the reads
// after it (genome/ decides what the program does with it).
TEST(GenebankStatus, AMissingFileOrMapIsAStatusWithItsErrorNumber) {
  GenebankStatus status;
  EXPECT_FALSE(read_genotype("/nonexistent/dir", "0080.gen", "aaa", status).has_value());
  EXPECT_EQ(status.failure, GenebankFailure::kHead);
  EXPECT_EQ(status.error, ENOENT);
  // The status still holds the failed open, so read_indx returns before it needs the null file,
  // and the first failure stays recorded.
  EXPECT_TRUE(read_indx(nullptr, head_t{}, status).empty());
  EXPECT_EQ(status.failure, GenebankFailure::kHead);

  genebank.reset();
  // A mark in the shared table: a map that cannot be opened must not clear or sort what is there.
  genebank.aid[3].op = 3;
  GenebankStatus map = read_opcode_map("/nonexistent/opcode.map");
  EXPECT_EQ(map.failure, GenebankFailure::kMap);
  EXPECT_EQ(map.error, ENOENT);
  EXPECT_EQ(genebank.aid[3].op, 3);  // the table as it was
}

// The opcode table is the global genebank, which other tests also fill, so each test here starts
// from a reset one.
class MapTest : public ::testing::Test {
 protected:
  void SetUp() override { genebank.reset(); }
  // Does not reset the table, so a second read in one test works on what the first one left.
  void read(const std::string& text) {
    testing_support::ScratchDir scratch;
    const std::filesystem::path dir = scratch.path();
    genome_test::write_text(dir / "opcode.map", text);
    read_opcode_map((dir / "opcode.map").string());
  }
  // The entries the map filled, as "op:mnemonic"; a partial map sorts its
  // entries behind the zero ones, so they are found by content.
  static std::vector<std::string> named() {
    std::vector<std::string> out;
    for (const ArgInstDef& e : genebank.aid) {
      if (e.mn[0] != '\0') {
        // The length is capped at eight, so a mnemonic that fills all eight places needs no
        // terminator here.
        out.push_back(std::to_string(e.op) + ":" + std::string(e.mn, strnlen(e.mn, 8)));
      }
    }
    return out;
  }
};

using Names = std::vector<std::string>;

TEST_F(MapTest, LineRules) {
  struct Case {
    const char* line;
    const char* entry;  // nullptr: the line is skipped
  };
  // Text after the closing quote is ignored and a C initializer line is accepted. The opcode is
  // cut to its low eight bits before the range check, so 0x105 is taken as 5 while 0x20, which is
  // 32, is skipped. Mnemonics are cut to eight characters, and an empty one skips the line.
  const Case cases[] = {
      {"op 0x1f \"last\"\n", "31:last"}, {"op 0x03 \"three\" trailing\n", "3:three"},
      {"{0x2, \"two\"},\n", "2:two"},    {"op 0x20 \"toobig\"\n", nullptr},
      {"op 0xff \"ff\"\n", nullptr},     {"x0x05 \"startx\"\n", nullptr},
      {"op 0x05 noquote\n", nullptr},    {"op 0x05\"tight\"\n", nullptr},
      {"op 0x05 \"\"\n", nullptr},       {"op 0xzz \"nohex\"\n", nullptr},
      {"op 0x105 \"low8\"\n", "5:low8"}, {"op 0x06 \"longmnemonic\"\n", "6:longmnem"},
      {"op 0x07 \"dos\"\r\n", "7:dos"},
  };
  for (const Case& c : cases) {
    genebank.reset();
    // A valid line after the tested one shows that reading goes on.
    read(std::string(c.line) + "op 0x0a \"after\"\n");
    Names want = {"10:after"};
    if (c.entry != nullptr) {
      // The table is sorted by opcode and "after" has opcode 10, so among the tested entries 31
      // alone belongs behind it. Both digits are compared because "3:three" also starts with a 3.
      want.insert(c.entry[0] == '3' && c.entry[1] == '1' ? want.end() : want.begin(), c.entry);
    }
    EXPECT_EQ(named(), want) << c.line;
  }
}

// Unlike a malformed line, which is skipped, a line that is too short stops the reading: "two" is
// lost, and an empty first line leaves the table empty.
TEST_F(MapTest, ShortLineEndsTheMap) {
  read("op 0x01 \"one\"\nab\nop 0x02 \"two\"\n");
  EXPECT_EQ(named(), Names{"1:one"});
  genebank.reset();
  read("\nop 0x02 \"two\"\n");
  EXPECT_EQ(named(), Names{});
}

TEST_F(MapTest, FullMapIndexesByOpcodeAndSetsNops) {
  std::string text;
  // Written from 31 down, so the entries reach their own index only if the reader sorts them.
  for (int op = 31; op >= 0; --op) {
    char line[40];
    std::snprintf(line, sizeof line, "op 0x%02x \"%s\"\n", op,
                  op == 4   ? "nop0"
                  : op == 9 ? "nop1"
                            : ("m" + std::to_string(op)).c_str());
    text += line;
  }
  read(text);
  for (int op = 0; op < 32; ++op) {
    EXPECT_EQ(genebank.aid[op].op, op);
  }
  EXPECT_EQ(inst_name(17), "m17");
  // The two nop opcodes are found by their mnemonics, wherever the map puts them.
  EXPECT_EQ(genebank.Nop0, 4);
  EXPECT_EQ(genebank.Nop1, 9);
  // A second, partial map overwrites entry by entry from entry 0.
  read("op 0x00 \"again\"\n");
  // With no reset in between, entry 0 is replaced and the other 31 stay. The new entry also has
  // opcode 0, so sorting leaves each entry at its own index.
  EXPECT_EQ(inst_name(0), "again");
  EXPECT_EQ(inst_name(31), "m31");
}

TEST_F(MapTest, MoreThanThirtyTwoEntriesKeepTheTable) {
  std::string text;
  // Forty lines share ten opcodes, and the table takes the first 32, e0 to e31. Sorting keeps
  // equal opcodes in file order, so opcode 0 begins with e0 and opcode 9, held by e9, e19 and e29,
  // ends the table with e29.
  for (int k = 0; k < 40; ++k) {
    text += "op 0x" + std::to_string(k % 10) + " \"e" + std::to_string(k) + "\"\n";
  }
  read(text);
  Names names = named();
  ASSERT_EQ(names.size(), 32u);
  EXPECT_EQ(names[0], "0:e0");
  EXPECT_EQ(names[31], "9:e29");
}

TEST(InstLetter, DigitsOfBaseThirtyTwo) {
  EXPECT_EQ(inst_letter(0), '0');
  EXPECT_EQ(inst_letter(9), '9');
  // Letters go on from the digits: 10 is 'a', and 31 is 21 letters further, 'v'.
  EXPECT_EQ(inst_letter(10), 'a');
  EXPECT_EQ(inst_letter(31), 'v');
}

}  // namespace
}  // namespace rundata
