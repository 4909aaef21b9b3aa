// The Template and Probe windows on genomes too long for the demo run: the
// lists and the match window scroll by their pages, with the hints that say
// so. A console records the screen each time the program waits for a key.
#include <gtest/gtest.h>

#include "genome/align.h"
#include "genome/genebank.h"
#include "genome/probe.h"
#include "genome/templates.h"
#include "platform/console/keys.h"
#include "shell/windows.h"
#include "support/fake_console.h"
#include "support/genebank_writer.h"
#include "support/scratch_dir.h"

namespace genome {
namespace {

namespace keys = console::keys;

// Screens as the user sees them before each key, rows 0..24.
class RecordingConsole : public testing_console::FakeConsole {
 public:
  std::vector<std::vector<std::string>> screens;
  int read_key() override {
    screens.push_back(testing_console::rows(0, 24));
    return FakeConsole::read_key();
  }
};

RecordingConsole& recording_kit() {
  auto rec = std::make_unique<RecordingConsole>();
  RecordingConsole& ref = *rec;
  console::install(std::move(rec));
  kit::reset();
  shell::wind_setup();
  return ref;
}

// Whether some row of the screen contains text.
bool shows(const std::vector<std::string>& screen, const std::string& text) {
  for (const std::string& r : screen) {
    if (r.find(text) != std::string::npos) {
      return true;
    }
  }
  return false;
}

class WindowsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    genebank.reset();
    align.reset();
    templates.reset();
    probes.reset();
    genome_test::write_text(dir_ / "opcode.map", genome_test::test_map_text());
  }
  testing_support::ScratchDir scratch_;
  std::filesystem::path dir_ = scratch_.path();
};

TEST_F(WindowsTest, TemplateListScrollsByTwentyRows) {
  // A "jmp 000" every ten instructions: 50 uses.
  std::vector<std::uint8_t> g(500, 9);
  for (int at = 0; at < 500; at += 10) {
    g[static_cast<std::size_t>(at)] = 2;
    g[static_cast<std::size_t>(at + 1)] = g[static_cast<std::size_t>(at + 2)] =
        g[static_cast<std::size_t>(at + 3)] = 0;
  }
  genome_test::Bank b;
  b.size = 500;
  b.entries = {{.label = "aaa", .genome = g}};
  genome_test::write_bank(dir_ / "0500.gen", b);
  templates.first = 0;
  templates.genepath = dir_.string();
  templates.genefile = "0500.gen";
  templates.genotype = "aaa";
  templates.min_temp_siz = 3;
  RecordingConsole& rec = recording_kit();
  rec.keys = {keys::kCtrlEnter, keys::kPgDn, keys::kEsc, keys::kEsc};
  EXPECT_EQ(template_cmd(), 1);
  ASSERT_EQ(rec.screens.size(), 4u);
  const auto& list = rec.screens[1];
  EXPECT_NE(list[2].find("locus:      0, jmp    000"), std::string::npos) << list[2];
  EXPECT_NE(list[22].find("locus:    200,"), std::string::npos) << list[22];
  EXPECT_FALSE(shows(list, "locus:    210,"));
  EXPECT_TRUE(shows(list, "Esc to continue"));
  const auto& paged = rec.screens[2];
  EXPECT_NE(paged[2].find("locus:    200,"), std::string::npos) << paged[2];
  EXPECT_TRUE(shows(rec.screens[3], "templates"));
}

TEST_F(WindowsTest, ProbeListAndMatchWindowScroll) {
  std::vector<std::uint8_t> g = genome_test::random_genome(17, 500);
  genome_test::Bank big;
  big.size = 500;
  big.entries = {{.label = "aaa", .genome = g}};
  genome_test::write_bank(dir_ / "0500.gen", big);
  genome_test::Bank small;
  small.size = 45;
  small.entries = {{.label = "aab", .genome = {g.begin() + 100, g.begin() + 145}}};
  genome_test::write_bank(dir_ / "0045.gen", small);
  probes.first = 0;
  probes.genomepath = probes.probepath = dir_.string();
  probes.genomefile = "0500.gen";
  probes.genome = "aaa";
  probes.probefile = "0045.gen";
  probes.proben = "aab";
  RecordingConsole& rec = recording_kit();
  rec.keys = {keys::kCtrlEnter, keys::kPgDn, keys::kEsc, keys::kCtrlEnter,
              keys::kPgDn,      keys::kEsc,  keys::kEsc};
  EXPECT_EQ(probe(), 1);
  ASSERT_EQ(rec.screens.size(), 7u);

  // 25 records: 21 in view, the hint mentions scrolling; a page is 20 rows.
  const auto& list = rec.screens[1];
  EXPECT_NE(list[2].find("position:  100   fit:  45"), std::string::npos) << list[2];
  EXPECT_TRUE(shows(list, "\u25b2\u25bc to scroll; Esc to continue"));
  // Page Down goes as far as the page allows: records 4 to 24 in view.
  EXPECT_EQ(rec.screens[2][2], list[6]);
  EXPECT_NE(rec.screens[2][22], list[22]);
  EXPECT_TRUE(shows(rec.screens[3], "number of matches =6"));  // 500 / 80, 20 left over

  // Seven lines of 76: 20 rows, 17 in view, the hint on row 24, pages of 16.
  const auto& match = rec.screens[4];
  EXPECT_TRUE(shows(match, "genome (top) - 0500aaa    probe - 0045aab"));
  EXPECT_NE(match[24].find("Instructions: \u25b2\u25bc to scroll; Esc to continue"),
            std::string::npos)
      << match[24];
  std::string line0, line6;
  for (int k = 0; k < 76; ++k) {
    line0 += inst_letter(inst_of(g[static_cast<std::size_t>(k)]));
  }
  for (int k = 456; k < 500; ++k) {
    line6 += inst_letter(inst_of(g[static_cast<std::size_t>(k)]));
  }
  EXPECT_NE(match[7].find(line0), std::string::npos) << match[7];
  EXPECT_FALSE(shows(match, line6));
  // Page Down stops at the page's end (offset 3): page row 18, the seventh
  // genome line, is on screen row 7 + 18 - 3.
  EXPECT_NE(rec.screens[5][22].find(line6), std::string::npos) << rec.screens[5][22];
  EXPECT_TRUE(shows(rec.screens[6], "probe"));
}

}  // namespace
}  // namespace genome
