// The Probe command's data side: loading with the swap, the map comparison,
// the form checks, and the rows and cells of its displays.
#include "genome/probe.h"

#include <gtest/gtest.h>

#include "genome/align.h"
#include "genome/genebank.h"
#include "genome/rows.h"
#include "support/genebank_writer.h"
#include "support/scratch_dir.h"

namespace genome {
namespace {

using Genome = std::vector<Instruction>;

// One match per 80 instructions, rounded up only when more than 40 are left over, and never below
// 1. So 120 is 80 + 40 and gives 1, 121 gives 2, and 5000 is 62 x 80 + 40 and stays at 62.
TEST(ProbeDefaults, NumberOfMatches) {
  const std::pair<int, int> cases[] = {{80, 1}, {120, 1}, {121, 2}, {30, 1},   {40, 1},
                                       {41, 1}, {200, 2}, {201, 3}, {5000, 62}};
  for (auto [gsize, want] : cases) {
    EXPECT_EQ(probe_default_matches(gsize), want) << gsize;
  }
}

// Each line of 76 genome positions takes a genome row and a probe row, with one row between lines:
// 77 positions make two lines and 2 x 3 - 1 = 5 rows, 380 make five lines and 14. An empty genome
// still gets one row.
TEST(ProbeDisplay, MatchWindowRows) {
  EXPECT_EQ(probe_match_rows(76), 2);
  EXPECT_EQ(probe_match_rows(77), 5);
  EXPECT_EQ(probe_match_rows(380), 14);
  EXPECT_EQ(probe_match_rows(0), 1);
}

// Draws single hand-made records without running the alignment. Genome position p lands in column
// 1 + p % 76 of row 3 * (p / 76), with the probe's letter one row below.
class GridTest : public ::testing::Test {
 protected:
  void SetUp() override {
    align.reset();
    align.pgene = genome_test::random_genome(21, 100);
    align.gsize = 100;
    align.psize = 45;
  }
  // start and stop come from the test rather than from align_prepare_display, so each test picks
  // its own cut.
  void draw(geneprobe r) {
    align.p = {r};
    align.num_match = 1;
    grid_ = probe_match_grid();
  }
  char at(int row, int col) const {
    return grid_.text[static_cast<std::size_t>(row)][static_cast<std::size_t>(col)];
  }
  int attr(int row, int col) const {
    return grid_.attr[static_cast<std::size_t>(row)][static_cast<std::size_t>(col)];
  }
  char letter(const Genome& g, int i) const {
    return inst_letter(inst_of(g[static_cast<std::size_t>(i)]));
  }
  MatchGrid grid_;
};

TEST_F(GridTest, PlainPlacementHighlightsAgreement) {
  align.pprobe = Genome(align.pgene.begin() + 60, align.pgene.begin() + 105 - 40);
  align.pprobe.resize(45, align.pgene[0] ^ 1);  // probe 5..44 disagree with position 0
  // Flipping the lowest bit guarantees a mismatch in the middle of the five copied instructions.
  align.pprobe[3] = align.pgene[63] ^ 1;
  draw({.fit = 4, .position = 60, .start = 0, .stop = 45});
  // This has to stop the test on failure, because at() and attr() index the rows unchecked.
  ASSERT_EQ(grid_.text.size(), 5u);
  EXPECT_EQ(at(0, 1), letter(align.pgene, 0));
  EXPECT_EQ(at(3, 1), letter(align.pgene, 76));
  // Position 60 plus offset 0 falls in column 61. Both rows carry the same attribute there: 0x09
  // where probe and genome agree, 0x01 where they differ.
  EXPECT_EQ(at(1, 61), letter(align.pprobe, 0));
  EXPECT_EQ(attr(1, 61), 0x09);
  EXPECT_EQ(attr(0, 61), 0x09);
  EXPECT_EQ(attr(1, 64), 0x01);  // probe 3 disagrees
  EXPECT_EQ(attr(0, 64), 0x01);
  // Offset 16 is genome position 76: the probe row of the second line.
  EXPECT_EQ(at(4, 1), letter(align.pprobe, 16));
  // The probe ends at the genome's end: offset 39 is genome position 99.
  EXPECT_EQ(at(4, 24), letter(align.pprobe, 39));
  // Probe 40 to 44 would lie past genome position 99 and are left out.
  EXPECT_EQ(at(4, 25), ' ');
}

// Probe index 5 is the first to meet the genome, since -5 + 5 = 0. The last, 44, meets position 39
// and so takes column 40.
TEST_F(GridTest, NegativePositionStartsAtGenomeZero) {
  align.pprobe = genome_test::random_genome(5, 45);
  draw({.position = -5, .start = 0, .stop = 45});
  EXPECT_EQ(at(1, 1), letter(align.pprobe, 5));
  EXPECT_EQ(at(1, 40), letter(align.pprobe, 44));
  EXPECT_EQ(at(1, 41), ' ');
}

TEST_F(GridTest, InsertionMarksAndDeletionSkips) {
  align.pprobe = genome_test::random_genome(6, 45);
  // Offsets count from the placement's position, so offset i is in column 11 + i. The marks at 21
  // to 23 use up offsets but no probe letters, hence probe 21 at offset 24.
  draw({.position = 10, .diff = 3, .idpos = 20, .start = 0, .stop = 45});
  EXPECT_EQ(at(1, 11 + 20), letter(align.pprobe, 20));
  for (int i = 21; i <= 23; ++i) {
    EXPECT_EQ(at(1, 11 + i), '+');
    EXPECT_EQ(attr(1, 11 + i), 0x01);
  }
  EXPECT_EQ(at(1, 11 + 24), letter(align.pprobe, 21));
  // With a deletion, offsets after idpos read the probe five further on: offset 20 shows probe 25,
  // and offset 39 shows probe 44, the last one.
  draw({.position = 10, .diff = -5, .idpos = 19, .start = 0, .stop = 45});
  EXPECT_EQ(at(1, 11 + 19), letter(align.pprobe, 19));
  EXPECT_EQ(at(1, 11 + 20), letter(align.pprobe, 25));
  EXPECT_EQ(at(1, 11 + 39), letter(align.pprobe, 44));
  EXPECT_EQ(at(1, 11 + 40), ' ');
  // Start cut past the break by an overlap: the probe index is still the
  // one past the deleted stretch.
  draw({.position = 10, .diff = -5, .idpos = 19, .start = 30, .stop = 45});
  EXPECT_EQ(at(1, 11 + 29), ' ');
  EXPECT_EQ(at(1, 11 + 30), letter(align.pprobe, 35));
  // Records past the ones that exist are not read.
  align.num_match = 7;
  EXPECT_NO_FATAL_FAILURE(probe_match_grid());
}

class ProbeLoadTest : public ::testing::Test {
 protected:
  void SetUp() override {
    genebank.reset();
    align.reset();
    probes.reset();
    probe_defaults();
    genome_test::write_text(dir_ / "opcode.map", genome_test::test_map_text());
    genome_test::Bank big;
    big.size = 80;
    big.entries = {{.label = "aaa", .genome = genome_test::random_genome(1, 80)}};
    genome_test::write_bank(dir_ / "0080.gen", big);
    genome_test::Bank small;
    small.size = 45;
    // This entry has no genome of its own; tests that load from the 45 bank choose aab.
    small.entries = {{.label = "aaa"},
                     {.label = "aab", .genome = genome_test::random_genome(2, 45)}};
    genome_test::write_bank(dir_ / "0045.gen", small);
    // Set after the reset and the defaults, so that neither can replace the scratch paths. The
    // file names and labels stay as probe_defaults left them, and several tests rely on that.
    probes.genomepath = dir_.string();
    probes.probepath = dir_.string();
  }
  testing_support::ScratchDir scratch_;
  // Initialised from scratch_, which must therefore be declared first.
  std::filesystem::path dir_ = scratch_.path();
};

TEST_F(ProbeLoadTest, LongerProbeBecomesTheGenomeAndLabelsSwap) {
  probes.genomefile = "0045.gen";
  probes.genome = "aab";
  probes.probefile = "0080.gen";
  probes.proben = "aaa";
  ProbeLoad r = prob_load(probe_values());
  EXPECT_EQ(r.failure, nullptr);
  EXPECT_FALSE(r.maps_differ);
  EXPECT_EQ(align.gsize, 80);
  EXPECT_EQ(align.psize, 45);
  EXPECT_EQ(align.pgene, genome_test::random_genome(1, 80));
  EXPECT_EQ(probes.loaded_genome, "aaa");
  EXPECT_EQ(probes.loaded_probe, "aab");
  EXPECT_EQ(probes.genome, "aab");  // the form's values are the form's to swap
  EXPECT_EQ(probe_match_title(),
            "genome-to-probe match:  genome (top) - 0080aaa    probe - 0045aab");
  // The full count for 80 against 45, so no two placements were merged.
  EXPECT_EQ(align.asize, 6);
  auto rows = probe_placement_rows(align.asize);
  ASSERT_EQ(rows.size(), 6u);
  char want[80];
  std::snprintf(want, sizeof want, "position: %4d   fit: %3d   diff: %2d   idpos: %3d",
                align.p[0].position, align.p[0].fit, align.p[0].diff, align.p[0].idpos);
  EXPECT_EQ(rows[0], want);
}

TEST_F(ProbeLoadTest, DifferingMapsReportedAndGenomeMapKept) {
  auto other = dir_ / "other";
  std::filesystem::create_directories(other);
  std::string map = genome_test::test_map_text();
  // Renames one instruction in the probe's map only, which is enough to make the maps differ.
  map.replace(map.find("ins12"), 5, "xyz12");
  genome_test::write_text(other / "opcode.map", map);
  std::filesystem::copy_file(dir_ / "0045.gen", other / "0045.gen");
  probes.probepath = other.string();
  probes.proben = "aab";
  ProbeLoad r = prob_load(probe_values());
  // Differing maps are reported apart from failure, and the load still completes.
  EXPECT_TRUE(r.maps_differ);
  EXPECT_EQ(r.failure, nullptr);
  EXPECT_EQ(inst_name(12), "ins12");
  EXPECT_EQ(probe_instlist_rows()[0],
            "0:nop_0  1:nop_1  2:jmp    3:jmpb   4:call   5:adr    6:adrb   7:adrf   ");
  // Cells are 9 characters wide and 8 to a row, so column 36 of the second row is instruction 8 +
  // 4 = 12, numbered in hex as c.
  EXPECT_EQ(probe_instlist_rows()[1].substr(36, 9), "c:ins12  ");
}

TEST_F(ProbeLoadTest, LengthsAreThoseReadNotTheFileNames) {
  // A name that claims 99 instructions for the 45 of the file: the probe
  // stays the probe and the alignment stays within what was read.
  std::filesystem::rename(dir_ / "0045.gen", dir_ / "0099.gen");
  // Judged by its name, this file would be longer than the genome's 80 and the two would swap.
  probes.probefile = "0099.gen";
  probes.proben = "aab";
  ProbeLoad r = prob_load(probe_values());
  EXPECT_EQ(r.failure, nullptr);
  EXPECT_EQ(align.gsize, 80);
  EXPECT_EQ(align.psize, 45);
  EXPECT_EQ(probes.loaded_genome, "aaa");
}

TEST_F(ProbeLoadTest, LabelGoneBeforeTheRun) {
  probes.genome = "zzz";
  EXPECT_STREQ(prob_load(probe_values()).failure, "genome file not found");
  // The genome label is made valid again, so the second failure can only come from the probe.
  probes.genome = "aaa";
  probes.proben = "zzz";
  EXPECT_STREQ(prob_load(probe_values()).failure, "probe file not found");
}

// Fields 0 to 2 are the genome's path, file and label, and 3 to 5 the probe's. The values are
// broken one after another and stay broken, so the order of the steps matters.
TEST_F(ProbeLoadTest, FieldChecks) {
  for (int f = 0; f < 6; ++f) {
    EXPECT_EQ(probe_check(probe_values(), f).message, "") << f;
  }
  probes.genome = "aab";
  kit::Refusal e = probe_check(probe_values(), 2);
  EXPECT_EQ(e.message, "genotype not contained in genomefile");
  EXPECT_EQ(e.col, 35);
  probes.proben = "abc";
  EXPECT_EQ(probe_check(probe_values(), 5).message, "genotype not contained in probefile");
  probes.probefile = "0044.gen";
  EXPECT_EQ(probe_check(probe_values(), 4).message, "probefile not found");
  // With the file missing, the label check reports the file instead of the label.
  EXPECT_EQ(probe_check(probe_values(), 5).message, "file not found");
  EXPECT_EQ(probe_check(probe_values(), 5).col, 45);
  probes.genomefile = "x.gen";
  EXPECT_EQ(probe_check(probe_values(), 1).message, "genomefile not found");
  probes.probepath = (dir_ / "nowhere").string();
  EXPECT_EQ(probe_check(probe_values(), 3).message, "probepath not found");
  std::filesystem::remove(dir_ / "opcode.map");
  EXPECT_EQ(probe_check(probe_values(), 0).message, "opcode.map not found");
  // The new path has no opcode.map either, so this shows that the directory is tested before the
  // map.
  probes.genomepath = (dir_ / "nowhere").string();
  EXPECT_EQ(probe_check(probe_values(), 0).message, "genomepath not found");
}

}  // namespace
}  // namespace genome
