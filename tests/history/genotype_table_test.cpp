// The genotype table on genebank files written byte by byte: fields in
// plain units, the first of two records of one label, and the refusal of a
// directory or file that cannot give a whole table.
#include <gtest/gtest.h>

#include <fstream>

#include "history/genotype_table.h"
#include "support/genebank_writer.h"
#include "support/scratch_dir.h"

namespace {

using genome_test::Bank;
using genome_test::Entry;
using genome_test::write_bank;
using testing_support::ScratchDir;

// The origin time is given in two parts, m millions and i instructions on top, and psize is
// narrowed to 16 bits. Fields not named here keep the defaults of Entry.
Entry entry(const char* label, const char* parent, int psize, std::int32_t m, std::int32_t i) {
  Entry e;
  e.label = label;
  e.parent = parent;
  e.psize = static_cast<std::int16_t>(psize);
  e.origin_m = m;
  e.origin_i = i;
  return e;
}

TEST(ReadGenotypeTable, EveryRecordOfEveryFileBySizeInPlainUnits) {
  ScratchDir dir;
  // A parent size of 0 names no genotype, so the table should leave parent empty and still keep
  // the bare label "xyz".
  Entry root = entry("aaa", "xyz", 0, 0, 0);
  // The two proportions are stored in ten-thousandths: 10000 reads back as 1.0 and 4649 as 0.4649.
  root.mpp = 10000;
  root.mpi = 4649;
  root.pt = 0x21;
  root.genome = {1, 2, 3, 4};
  write_bank(dir.path("0004.gen"), Bank{4, {root}});
  // "aab" stands before "aaa" on purpose: within a file the records keep their file order and are
  // not sorted by label.
  write_bank(dir.path("0002.gen"),
             Bank{2, {entry("aab", "aaa", 4, 9, 72607), entry("aaa", "aaa", 4, 1, 5)}});
  dir.write("notes.txt", "not a genebank");
  dir.write("045.gen", "three digits: not a genebank name");

  history::GenotypeTable t;
  std::string error;
  // Only this test passes true and looks at the genomes; the others pass false.
  ASSERT_TRUE(history::read_genotype_table(dir.path(), true, t, error)) << error;
  EXPECT_TRUE(t.warnings.empty());
  ASSERT_EQ(t.records.size(), 3u);
  EXPECT_EQ(t.records[0].genotype, "0002aab");
  EXPECT_EQ(t.records[1].genotype, "0002aaa");
  const history::GenotypeRecord& r = t.records[2];
  EXPECT_EQ(r.genotype, "0004aaa");
  EXPECT_EQ(r.parent, "");
  EXPECT_EQ(r.parent_label, "xyz");
  EXPECT_EQ(r.file, "0004.gen");
  EXPECT_DOUBLE_EQ(r.max_prop_pop, 1.0);
  EXPECT_DOUBLE_EQ(r.max_prop_inst, 0.4649);
  EXPECT_EQ(r.max_prop_time, 5000006u);
  // Neither entry() nor this test sets this time, so the expected value rests on the defaults of
  // Entry.
  EXPECT_EQ(r.index.pt, 0x21);
  EXPECT_EQ(r.genome, (std::vector<rundata::Instruction>{1, 2, 3, 4}));
  // The parent's name joins its size and label, 4 and "aaa", so it is the record in the other file
  // and not the 0002aaa beside it.
  EXPECT_EQ(t.records[0].parent, "0004aaa");
  EXPECT_EQ(t.records[0].parent_size, 4);
  // 9 millions and 72607 make 9072607.
  EXPECT_EQ(t.records[0].origin_time, 9072607u);
  EXPECT_EQ(t.records[1].position, 1);
}

TEST(ReadGenotypeTable, ALabelTwiceInAFileCountsItsFirstRecordAndSaysSo) {
  ScratchDir dir;
  // The two records differ only in origin time, 10 against 99, which shows below which of them was
  // kept.
  Entry first = entry("aab", "aaa", 2, 0, 10);
  Entry again = entry("aab", "aaa", 2, 0, 99);
  write_bank(dir.path("0002.gen"), Bank{2, {entry("aaa", "aaa", 0, 0, 0), first, again}});
  history::GenotypeTable t;
  std::string error;
  ASSERT_TRUE(history::read_genotype_table(dir.path(), false, t, error)) << error;
  ASSERT_EQ(t.records.size(), 2u);
  EXPECT_EQ(t.records[1].origin_time, 10u);
  EXPECT_EQ(t.warnings,
            std::vector<std::string>{"0002.gen holds 0002aab twice: the first record counts"});
}

TEST(ReadGenotypeTable, RefusesWhatCannotGiveAWholeTable) {
  struct Case {
    const char* what;
    Bank bank;  // written as 0002.gen unless size is -1
    const char* message;
  };
  const std::vector<Entry> three{entry("aaa", "aaa", 0, 0, 0), entry("aab", "aaa", 2, 0, 1),
                                 entry("aac", "aaa", 2, 0, 2)};
  // A 14-byte header, three index records of 67 bytes, then three genomes of two 2-byte
  // instructions: 14 + 201 + 12 = 227 bytes.
  const long whole = 14 + 67 * 3 + 3 * 2 * 2;
  Bank n_past{2, three};
  n_past.n = 5;
  n_past.n_alloc = 5;
  // The genomes still start right after three index records, at byte 215, while the header claims
  // five.
  n_past.g_off = 14 + 67 * 3;
  Bank cut_index{2, three};
  // The file ends at byte 178, inside the third index record and short of byte 215 where the
  // genomes start, so no genotype is whole.
  cut_index.cut_to = 14 + 67 * 2 + 30;
  Bank cut_genome{2, three};
  // One byte less takes the end of the third genome only, which leaves two whole genotypes.
  cut_genome.cut_to = whole - 1;
  Bank header_only{2, {}};
  header_only.cut_to = 10;
  const Case cases[] = {
      {"no genebank file", Bank{-1, {}}, "no genebank file (NNNN.gen) in DIR"},
      {"n runs past the file", n_past,
       "0002.gen is cut short: its header counts 5 genotypes, the file holds 3"},
      {"cut inside the index, before the genomes", cut_index,
       "0002.gen is cut short: its header counts 3 genotypes, the file holds 0"},
      {"cut inside the last genome", cut_genome,
       "0002.gen is cut short: its header counts 3 genotypes, the file holds 2"},
      {"a negative genome offset", Bank{2, three}, "0002.gen has a damaged header"},
      {"cut inside the header", header_only, "0002.gen is cut short inside its header"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ScratchDir dir;
    if (c.bank.size >= 0) {
      write_bank(dir.path("0002.gen"), c.bank);
      if (std::string(c.what) == "a negative genome offset") {
        // Opening for both reading and writing keeps the contents; out alone would empty the file.
        // Setting the top bit of byte 7 makes the stored offset negative.
        std::fstream f(dir.path("0002.gen"), std::ios::in | std::ios::out | std::ios::binary);
        f.seekp(7);
        f.put('\x80');
      }
      // A sound file lies beside the damaged one, so the empty table expected below shows that one
      // bad file refuses the whole directory.
      write_bank(dir.path("0003.gen"), Bank{3, {entry("aaa", "aaa", 0, 0, 0)}});
    }
    history::GenotypeTable t;
    std::string error;
    EXPECT_FALSE(history::read_genotype_table(dir.path(), false, t, error));
    std::string expected = c.message;
    // The scratch directory's path is known only at run time, so it replaces the DIR placeholder
    // here.
    if (auto at = expected.find("DIR"); at != std::string::npos) {
      expected.replace(at, 3, dir.path());
    }
    EXPECT_EQ(error, expected);
    EXPECT_TRUE(t.records.empty());
  }
}

TEST(ParseGenotypeName, TakesDigitsAndThreeLowerCaseLetters) {
  // Short sizes are padded to four digits and longer ones kept. The whole text must fit, so even a
  // trailing space gives the empty string that means refusal.
  const std::pair<const char*, const char*> cases[] = {{"0045aaa", "0045aaa"},
                                                       {"45aaa", "0045aaa"},
                                                       {"12345abc", "12345abc"},
                                                       {"45AAA", ""},
                                                       {"aaa", ""},
                                                       {"45aa", ""},
                                                       {"4x5aaa", ""},
                                                       {"", ""},
                                                       {"0045aaa ", ""}};
  for (const auto& [text, name] : cases) {
    EXPECT_EQ(history::parse_genotype_name(text), name) << text;
  }
}

}  // namespace
