// Template search on small genomes over the test map (nop_0 = 0, nop_1 = 1,
// jmp = 2, call = 4, other instructions 8 and up), and the form's checks.
#include "genome/templates.h"

#include <gtest/gtest.h>

#include "genome/rows.h"
#include "support/genebank_writer.h"
#include "support/scratch_dir.h"

namespace genome {
namespace {

class TemplateTest : public ::testing::Test {
 protected:
  void SetUp() override {
    genebank.reset();
    templates.reset();
    template_defaults();
    genome_test::write_text(dir_ / "opcode.map", genome_test::test_map_text());
    templates.genepath = dir_.string();
  }

  // The listing of genome g (flag bits set on every byte, which the search
  // must ignore), rows without trailing blanks.
  std::vector<std::string> scan(std::vector<std::uint8_t> g, int min) {
    for (auto& b : g) {
      b |= 0xe0;
    }
    genome_test::Bank bank;
    bank.size = static_cast<std::int16_t>(g.size());
    bank.entries = {{.label = "aaa", .genome = g}};
    genome_test::write_bank(dir_ / "0099.gen", bank);
    templates.genefile = "0099.gen";
    templates.min_temp_siz = min;
    EXPECT_TRUE(templat_search(template_values()));
    std::vector<std::string> rows;
    for (const std::string& r : template_rows()) {
      rows.push_back(trim_right(r));
    }
    return rows;
  }

  testing_support::ScratchDir scratch_;
  std::filesystem::path dir_ = scratch_.path();
};

using Rows = std::vector<std::string>;

TEST_F(TemplateTest, JmpWithThreeNops) {
  std::vector<std::uint8_t> g(20, 8);
  g[10] = 2;
  g[11] = 0;
  g[12] = 0;
  g[13] = 1;
  EXPECT_EQ(scan(g, 3), Rows{"locus:     10, jmp    001"});
  EXPECT_EQ(templates.t[0].size, 3);
  EXPECT_EQ(genebank.Nop0, 0);
  EXPECT_EQ(genebank.Nop1, 1);
}

TEST_F(TemplateTest, MinimumDecidesShortTemplates) {
  std::vector<std::uint8_t> g(20, 8);
  g[5] = 4;  // call
  g[6] = 1;
  g[7] = 0;
  EXPECT_EQ(scan(g, 3), Rows{});
  EXPECT_EQ(scan(g, 2), Rows{"locus:      5, call   10"});
  // A minimum below 1 counts as 1 rather than finding one place forever.
  EXPECT_EQ(scan(g, 0), Rows{"locus:      5, call   10"});
  EXPECT_EQ(scan(g, -5), Rows{"locus:      5, call   10"});
}

TEST_F(TemplateTest, LongTemplateCountedWholeAndShownToFourteenLetters) {
  std::vector<std::uint8_t> g(30, 8);
  g[0] = 7;  // adrf
  for (int i = 1; i <= 20; ++i) {
    g[static_cast<std::size_t>(i)] = static_cast<std::uint8_t>(i % 2);
  }
  EXPECT_EQ(scan(g, 3), Rows{"locus:      0, adrf   10101010101010"});
  EXPECT_EQ(templates.t[0].size, 20);
}

TEST_F(TemplateTest, UsesNearTheEndAndBackToBack) {
  // jmp 000 directly followed by jmpb 111, and a jmp in the last 3 places.
  std::vector<std::uint8_t> g = {2, 0, 0, 0, 3, 1, 1, 1, 8, 8, 8, 2, 0, 0, 0, 2, 0, 0};
  EXPECT_EQ(scan(g, 3), (Rows{"locus:      0, jmp    000", "locus:      4, jmpb   111",
                              "locus:     11, jmp    000"}));
  // The last place tested is gsize - min - 1: a use there ends the genome.
  g.resize(15);
  EXPECT_EQ(scan(g, 3).size(), 3u);
  g.resize(14);
  EXPECT_EQ(scan(g, 3).size(), 2u);
}

TEST_F(TemplateTest, LabelGoneAfterTheCheckGivesNoListing) {
  scan(std::vector<std::uint8_t>(10, 8), 3);
  templates.genotype = "zzz";
  EXPECT_FALSE(templat_search(template_values()));
  EXPECT_TRUE(templates.t.empty());
}

TEST_F(TemplateTest, FieldChecks) {
  scan(std::vector<std::uint8_t>(10, 8), 3);
  EXPECT_EQ(template_check(template_values(), 0).message, "");
  EXPECT_EQ(template_check(template_values(), 1).message, "");
  EXPECT_EQ(template_check(template_values(), 2).message, "");
  templates.genotype = "aab";
  EXPECT_EQ(template_check(template_values(), 2).message, "genotype not contained in file");
  templates.genefile = ".";
  EXPECT_EQ(template_check(template_values(), 1).message, "file not found");
  templates.genefile = "0081.gen";
  EXPECT_EQ(template_check(template_values(), 1).message, "file not found");
  EXPECT_EQ(template_check(template_values(), 2).message, "file not found");
  EXPECT_EQ(template_check(template_values(), 3).message, "");
  std::filesystem::remove(dir_ / "opcode.map");
  EXPECT_EQ(template_check(template_values(), 0).message, "opcode.map not found");
  templates.genepath = (dir_ / "missing").string();
  EXPECT_EQ(template_check(template_values(), 0).message, "directory not found");
}

}  // namespace
}  // namespace genome
