// The alignment engine on constructed genomes: placements, merges with an
// insertion or a deletion, the thresholds, conflicts and overlap cuts; and
// record for record against the straightforward engine of the benchmark.
#include "genome/align.h"

#include <gtest/gtest.h>

#include "probe_baseline.h"
#include "support/genebank_writer.h"

namespace genome {
namespace {

using Genome = std::vector<Instruction>;

// A genome in which no instruction equals the one `apart` places before it,
// so two placements `apart` away never agree by chance.
Genome distinct_genome(std::uint32_t seed, int n, int apart) {
  genome_test::Lcg r{seed};
  Genome g(static_cast<std::size_t>(n));
  for (int i = 0; i < n; ++i) {
    do {
      g[static_cast<std::size_t>(i)] = r.next() & 0x1f;
    } while (i >= apart &&
             g[static_cast<std::size_t>(i)] == g[static_cast<std::size_t>(i - apart)]);
  }
  return g;
}

Genome slice(const Genome& g, int from, int to) {
  return Genome(g.begin() + from, g.begin() + to);
}

void run(Genome gene, Genome probe) {
  align.reset();
  align.pgene = std::move(gene);
  align.pprobe = std::move(probe);
  align_run();
}

TEST(AlignRun, RecordCount) {
  EXPECT_EQ(align_asize(80, 45), 6);
  EXPECT_EQ(align_asize(80, 80), 5);
  EXPECT_EQ(align_asize(80, 0), 0);
}

TEST(AlignRun, IdenticalGenomesPlaceAtZeroWithoutMerge) {
  Genome g = genome_test::random_genome(7, 80);
  run(g, g);
  ASSERT_EQ(align.asize, 5);
  EXPECT_EQ(align.p[0].position, 0);
  EXPECT_EQ(align.p[0].fit, 80);
  EXPECT_EQ(align.p[0].diff, 0);
  // Flag bits play no part in agreement.
  Genome flagged = g;
  for (auto& b : flagged) {
    b ^= 0xe0;
  }
  run(g, flagged);
  EXPECT_EQ(align.p[0].fit, 80);
}

TEST(AlignRun, InsertionFoundAndMerged) {
  // The genome holds six instructions (30..35) that the probe lacks.
  Genome g = distinct_genome(11, 100, 6);
  Genome probe = slice(g, 10, 30);
  Genome tail = slice(g, 36, 61);
  probe.insert(probe.end(), tail.begin(), tail.end());
  ASSERT_EQ(probe.size(), 45u);
  run(g, probe);
  EXPECT_EQ(align.asize, align_asize(100, 45) - 1);
  EXPECT_EQ(align.p[0].position, 10);
  EXPECT_EQ(align.p[0].fit, 45);
  EXPECT_EQ(align.p[0].diff, 6);
  EXPECT_EQ(align.p[0].idpos, 20);  // first probe index of the tail
}

TEST(AlignRun, DeletionFoundAndMerged) {
  // The probe holds five instructions (20..24) that the genome lacks.
  Genome g = distinct_genome(5, 100, 5);
  Genome probe = slice(g, 10, 30);
  for (int k = 1; k <= 5; ++k) {
    probe.push_back(static_cast<Instruction>(g[29] ^ k));  // never agrees with g[29]
  }
  Genome tail = slice(g, 30, 50);
  probe.insert(probe.end(), tail.begin(), tail.end());
  ASSERT_EQ(probe.size(), 45u);
  run(g, probe);
  EXPECT_EQ(align.p[0].position, 10);
  EXPECT_EQ(align.p[0].fit, 40);
  EXPECT_EQ(align.p[0].diff, -5);
  EXPECT_EQ(align.p[0].idpos, 19);  // last probe index of the head
}

TEST(Judgement, ThresholdsForAProbeOfFortyFive) {
  struct Case {
    int head, tail, fit;
    bool merged;
  };
  const Case cases[] = {
      {10, 5, 18, false},  {10, 5, 19, true},  // more than 0.4 x 45
      {16, 15, 18, false}, {16, 15, 19, true}, {21, 20, 23, false},
      {21, 20, 24, true},                                           // exactly 1.2 x 20 passes
      {20, 19, 22, false}, {20, 19, 23, true}, {30, 5, 30, false},  // must beat the better one
  };
  for (const Case& c : cases) {
    align.reset();
    align.psize = 45;
    align.asize = 2;
    align.p = {{.fit = c.tail, .position = 40}, {.fit = c.head, .position = 30}};
    align.id = {{.first = 1, .second = 0, .diff = 10, .idpos = 7, .fit = c.fit}};
    judgement(1);
    SCOPED_TRACE(::testing::Message() << c.head << "/" << c.tail << " -> " << c.fit);
    EXPECT_EQ(align.asize, c.merged ? 1 : 2);
    if (c.merged) {
      EXPECT_EQ(align.p[0].fit, c.fit);
      EXPECT_EQ(align.p[0].position, 30);
      EXPECT_EQ(align.p[0].diff, 10);
      EXPECT_EQ(align.p[0].idpos, 7);
      EXPECT_EQ(align.p[1].fit, 0);
      EXPECT_EQ(align.p[1].position, 0);
    }
  }
}

TEST(InsDel, DeletionWinsTies) {
  // Nothing agrees: both candidates have fit 0 and the deletion is taken.
  align.reset();
  align.pgene = Genome(80, 1);
  align.pprobe = Genome(45, 2);
  align.gsize = 80;
  align.psize = 45;
  align.p = {{.position = 3}, {.position = 7}};
  insdel c = ins_del(0, 1);
  EXPECT_EQ(c.diff, -4);
  EXPECT_EQ(c.first, 1);  // the head sits at the higher position
  EXPECT_EQ(c.second, 0);
  // Equal non-zero fits: both splits of this probe find 4 agreements.
  align.pgene = {0, 0, 1, 1, 1, 1, 0, 1, 0, 0, 1, 1};
  align.pprobe = {0, 0, 1, 1, 1, 1, 1, 0};
  align.gsize = 12;
  align.psize = 8;
  align.p = {{.position = 1}, {.position = 3}};
  insdel ins = insert(1, 3);
  insdel del = delete_(3, 1);
  ASSERT_EQ(ins.fit, 4);
  ASSERT_EQ(del.fit, 4);
  c = ins_del(0, 1);
  EXPECT_EQ(c.diff, -2);
  EXPECT_EQ(c.first, 1);
  EXPECT_EQ(c.fit, del.fit);
}

TEST(InsDel, ShortRangeTriesNoBreak) {
  Genome g = genome_test::random_genome(3, 80);
  align.reset();
  align.pgene = g;
  align.pprobe = slice(g, 0, 45);
  align.gsize = 80;
  align.psize = 45;
  // Tail within two instructions of the genome's end: stop - start is 2.
  insdel c = insert(70, 78);
  EXPECT_EQ(c.fit, 0);
  EXPECT_EQ(c.idpos, 0);
  EXPECT_EQ(c.diff, 8);
  c = delete_(78, 70);
  EXPECT_EQ(c.fit, 0);
  EXPECT_EQ(c.idpos, 0);
}

TEST(ClearConflicts, BetterCandidateKeepsItsPlacements) {
  align.reset();
  align.p.resize(5);
  align.id = {{.first = 2, .second = 3, .fit = 10},
              {.first = 0, .second = 1, .fit = 30},
              {.first = 3, .second = 4, .fit = 20},
              {.first = 1, .second = 2, .fit = 25},
              {.first = 0, .second = 4, .fit = 0}};
  // 25 shares 1 with 30; 10 shares 2 with 25, which goes as well.
  EXPECT_EQ(clear_conflicts(5), 3);
  EXPECT_EQ(align.id[0].fit, 30);
  EXPECT_EQ(align.id[1].fit, 20);
  EXPECT_EQ(align.id[1].first, 3);
  for (int i = 2; i < 5; ++i) {
    EXPECT_EQ(align.id[static_cast<std::size_t>(i)].fit, 0);
  }
}

class UnlapTest : public ::testing::Test {
 protected:
  void place(Genome g, Genome probe, std::vector<int> positions) {
    align.reset();
    align.pgene = std::move(g);
    align.pprobe = std::move(probe);
    align.gsize = static_cast<int>(align.pgene.size());
    align.psize = static_cast<int>(align.pprobe.size());
    for (int pos : positions) {
      align.p.push_back({.fit = 1, .position = pos});
    }
    align.asize = static_cast<int>(positions.size());
    align.num_match = align.asize;
    align_prepare_display();
  }
};

TEST_F(UnlapTest, OverlapGoesToTheBetterPlacement) {
  Genome g = distinct_genome(9, 100, 10);
  // Probe = genome 10..54: the placement at 10 agrees throughout, the one at
  // 20 nowhere, so the cut moves as far as it can.
  place(g, slice(g, 10, 55), {20, 10});
  EXPECT_EQ(align.p[0].position, 10);
  EXPECT_EQ(align.p[0].stop, 44);
  EXPECT_EQ(align.p[1].start, 34);
  EXPECT_EQ(align.p[1].stop, 45);
  // Probe = genome 20..64: the later placement wins from the overlap's start.
  place(g, slice(g, 20, 65), {10, 20});
  EXPECT_EQ(align.p[0].stop, 10);
  EXPECT_EQ(align.p[1].start, 0);
}

TEST_F(UnlapTest, EqualPlacementsAndNeighboursApart) {
  Genome g = distinct_genome(4, 200, 1);
  place(g, slice(g, 30, 75), {30, 30, 150});
  EXPECT_EQ(align.p[0].start, 0);
  EXPECT_EQ(align.p[0].stop, 0);
  EXPECT_EQ(align.p[1].start, 0);
  EXPECT_EQ(align.p[1].stop, 45);
  EXPECT_EQ(align.p[2].start, 0);
  EXPECT_EQ(align.p[2].stop, 45);
}

TEST_F(UnlapTest, InsertionRecordSpansItsMarksAndTail) {
  Genome g = distinct_genome(4, 200, 1);
  place(g, slice(g, 0, 45), {0, 100});
  align.p[0].diff = 6;
  align.p[1].diff = -4;
  align_prepare_display();
  EXPECT_EQ(align.p[0].stop, 51);
  EXPECT_EQ(align.p[1].stop, 45);
}

TEST_F(UnlapTest, NumMatchBroughtIntoRange) {
  Genome g = distinct_genome(4, 100, 1);
  place(g, slice(g, 0, 45), {0, 50});
  align.num_match = 99;
  align_prepare_display();
  EXPECT_EQ(align.num_match, 2);
  align.num_match = -3;
  align_prepare_display();
  EXPECT_EQ(align.num_match, 0);
}

// A relative of g: point mutations, insertions and deletions.
Genome relative(const Genome& g, std::uint32_t seed) {
  genome_test::Lcg r{seed};
  Genome out;
  for (Instruction b : g) {
    int roll = r.next() % 64;
    if (roll == 0) {
      continue;  // deleted
    }
    if (roll == 1) {
      out.push_back(r.next());  // inserted
    }
    out.push_back(roll == 2 ? r.next() : b);
  }
  return out;
}

TEST(AlignRun, SameRecordsAsTheStraightforwardEngine) {
  struct Case {
    int gsize;
    int from, to;  // the probe's stretch of the genome
  };
  const Case cases[] = {{80, 0, 80}, {300, 20, 150}, {400, 0, 45}, {150, 100, 150},
                        {60, 0, 3},  {1, 0, 1},      {5, 0, 2},    {2, 0, 2}};
  for (std::uint32_t seed = 1; seed <= 6; ++seed) {
    for (const Case& c : cases) {
      Genome g = genome_test::random_genome(seed, c.gsize);
      Genome probe = relative(slice(g, c.from, c.to), seed * 31);
      if (probe.size() > g.size() || probe.empty()) {
        continue;
      }
      run(g, probe);
      probe_baseline::Result want = probe_baseline::run(g, probe);
      SCOPED_TRACE(::testing::Message() << "seed " << seed << " gsize " << c.gsize);
      ASSERT_EQ(align.asize, want.asize);
      align.num_match = align.asize;
      align_prepare_display();
      probe_baseline::prepare_display(want, g, probe, want.asize);
      for (std::size_t i = 0; i < want.p.size(); ++i) {
        const geneprobe& a = align.p[i];
        const geneprobe& b = want.p[i];
        EXPECT_EQ(std::tie(a.fit, a.position, a.diff, a.idpos, a.start, a.stop),
                  std::tie(b.fit, b.position, b.diff, b.idpos, b.start, b.stop))
            << "record " << i;
      }
    }
  }
}

}  // namespace
}  // namespace genome
