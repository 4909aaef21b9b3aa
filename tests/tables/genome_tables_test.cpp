// Template and Probe as tables: the pair view of a placement worked out by
// hand (line breaks, positions at both ends, the match line, identity,
// colour), the placement table with the match window in JSON only on the
// shown placements, and JSON holding the numbers of the TSV.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <functional>
#include <string>

#include "genome/align.h"
#include "genome/probe.h"
#include "genome/templates.h"
#include "table_text.h"
#include "tables/genome_tables.h"

namespace tables {
namespace {

// Gives write a memory stream and returns what it wrote; the text is taken after fclose, when buf
// and len are final.
std::string printed(const std::function<void(std::FILE*)>& write) {
  char* buf = nullptr;
  std::size_t len = 0;
  std::FILE* f = open_memstream(&buf, &len);
  write(f);
  std::fclose(f);
  std::string text(buf, len);
  std::free(buf);
  return text;
}

// The writers read the global state genome::align and genome::probes, not arguments. SetUp
// rebuilds that state before each test, so a test may change it freely without touching the next
// one.
class GenomeTables : public ::testing::Test {
 protected:
  // A genome of 70 instructions with opcodes 0, 1, ..., 31, 0, ...; the
  // probe is its positions 5 to 69 with probe instruction 3 changed.
  void SetUp() override {
    genome::align.reset();
    genome::probes.reset();
    genome::probes.loaded_genome = "aaa";
    genome::probes.loaded_probe = "aab";
    genome::AlignState& a = genome::align;
    for (int i = 0; i < 70; ++i) {
      a.pgene.push_back(static_cast<genome::Instruction>(i % 32));
    }
    a.pprobe.assign(a.pgene.begin() + 5, a.pgene.end());
    // This instruction was 8, from genome position 5 + 3. It is the one mismatch at placement 5,
    // hence a fit of 64 out of 65.
    a.pprobe[3] = 9;
    a.gsize = 70;
    a.psize = 65;
    // Each placement starts with its fit and position, then the indel and its index. With
    // num_match at 1 only the first of the two is shown as a pair.
    a.p = {{64, 5, 0, 0, 0, 0}, {3, 40, 0, 0, 0, 0}};
    a.asize = 2;
    a.num_match = 1;
  }
};

// Opcodes print as one base-32 digit, 0 to 9 and then a to v, so position 64 shows 64 % 32 = 0.
// The 65 columns break after sixty: genome 5 to 64 and 65 to 69, probe 0 to 59 and 60 to 64.
// Identity is 64 / 65 = 98.46, rounded to 98.5.
TEST_F(GenomeTables, PairShowsEachPlacementInLinesOfSixty) {
  EXPECT_EQ(printed([](std::FILE* f) { write_pair(f, false); }),
            "genome 0070aaa (70 instructions)\n"
            "probe  0065aab (65 instructions)\n"
            "\n"
            "placement 1: position 5, diff 0, idpos 0\n"
            "identity 64/65 (98.5%)\n"
            "genome      5 56789abcdefghijklmnopqrstuv0123456789abcdefghijklmnopqrstuv0 64\n"
            "              ||| ||||||||||||||||||||||||||||||||||||||||||||||||||||||||\n"
            "probe       0 56799abcdefghijklmnopqrstuv0123456789abcdefghijklmnopqrstuv0 59\n"
            "genome     65 12345 69\n"
            "              |||||\n"
            "probe      60 12345 64\n");
}

// Vectors and sizes shrink together to leave one line of five columns. Agreeing runs are in colour
// 94 and the mismatch, 8 against 9, in 34, with the reset before the end position. The second
// placement, at 40, now lies past the genome but is not among those shown.
TEST_F(GenomeTables, PairColoursAgreementAsTheMatchWindow) {
  genome::align.pgene.resize(10);
  genome::align.gsize = 10;
  genome::align.pprobe.resize(5);
  genome::align.psize = 5;
  std::string text = printed([](std::FILE* f) { write_pair(f, true); });
  EXPECT_NE(text.find("genome      5 \x1b[94m567\x1b[34m8\x1b[94m9\x1b[0m 9\n"), std::string::npos)
      << text;
  EXPECT_NE(text.find("probe       0 \x1b[94m567\x1b[34m9\x1b[94m9\x1b[0m 4\n"), std::string::npos)
      << text;
}

TEST_F(GenomeTables, AnInsertionShowsAsPlusMarksWithoutProbePositions) {
  // Probe instructions 0-9 at 5-14, then two genome instructions the probe
  // lacks, the rest from 17 on.
  genome::align.p = {{60, 5, 2, 9, 0, 0}};
  // The indel is 2 after probe index 9, so columns 10 and 11 of the window, genome positions 15
  // and 16 (f and g), face plus marks. Such a column counts as no agreement, just like the changed
  // instruction in column 3.
  genome::align.asize = 1;
  std::string text = printed([](std::FILE* f) { write_pair(f, false); });
  EXPECT_NE(text.find("probe       0 56799abcde++"), std::string::npos) << text;
  auto doc =
      nlohmann::json::parse(printed([](std::FILE* f) { write_placements(f, Format::kJson); }));
  const auto& window = doc[0]["window"];
  EXPECT_EQ(window["start"], 5);
  EXPECT_EQ(window["probe"].get<std::string>().substr(0, 12), "56799abcde++");
  EXPECT_EQ(window["genome"].get<std::string>().substr(0, 12), "56789abcdefg");
  EXPECT_EQ(window["agree"][3], false);
  EXPECT_EQ(window["agree"][10], false);
}

// Both placements are rows in either format, but only the first num_match of them carry a window
// in JSON. The window is not a column of the shape, and its agree list has one entry per column,
// 65 here.
TEST_F(GenomeTables, PlacementsJsonHoldsTheTsvAndWindowsOfTheShownOnes) {
  std::string tsv = printed([](std::FILE* f) { write_placements(f, Format::kTsv); });
  EXPECT_EQ(tsv,
            "genome\tprobe\tposition\tfit\tindel\tindel_index\n"
            "0070aaa\t0065aab\t5\t64\t0\t0\n"
            "0070aaa\t0065aab\t40\t3\t0\t0\n");
  genome::align.p = {{64, 5, 0, 0, 0, 0}, {3, 40, 0, 0, 0, 0}};
  std::string json = printed([](std::FILE* f) { write_placements(f, Format::kJson); });
  Shape shape{{"genome", "probe", "position", "fit", "indel", "indel_index"}};
  EXPECT_EQ(testing_tables::json_as_tsv(json, shape), tsv);
  auto doc = nlohmann::json::parse(json);
  EXPECT_TRUE(doc[0].contains("window"));
  EXPECT_FALSE(doc[1].contains("window"));
  EXPECT_EQ(doc[0]["window"]["agree"].size(), 65u);
}

// The comma in the made-up mnemonic forces quotes in CSV. The template column is the stored bits
// with nop put in front, 01 giving nop01.
TEST(TemplateTable, TemplatesAreTextsAndJsonHoldsTheTsv) {
  genome::templates.reset();
  genome::templates.gene.assign(80, 0);
  genome::templates.t = {{5, 0, 4, "adrb", "0000"}, {24, 0, 2, "jmp,x", "01"}};
  genome::TemplateValues v;
  v.genotype = "aaa";
  v.genefile = "0080.gen";
  std::string csv = printed([&](std::FILE* f) { write_templates(f, Format::kCsv, v); });
  EXPECT_EQ(csv,
            "genome,file,locus,mnemonic,template\n"
            "0080aaa,0080.gen,5,adrb,nop0000\n"
            "0080aaa,0080.gen,24,\"jmp,x\",nop01\n");
  std::string json = printed([&](std::FILE* f) { write_templates(f, Format::kJson, v); });
  EXPECT_EQ(
      testing_tables::json_as_tsv(json, {{"genome", "file", "locus", "mnemonic", "template"}}),
      printed([&](std::FILE* f) { write_templates(f, Format::kTsv, v); }));
}

}  // namespace
}  // namespace tables
