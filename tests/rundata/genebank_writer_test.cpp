// The genebank writer read back by the genebank reader: the header, every
// index record's fields, and each genotype's instructions and gene bits at
// the offsets the reader computes.
#include "rundata/genebank_writer.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "rundata/genebank.h"
#include "support/scratch_dir.h"

namespace rundata {
namespace {

TEST(GenebankWriter, TheReaderFindsWhatWasWritten) {
  GenebankEntry a;
  // Times are stored as millions and a remainder: 2500000 is read back as m 2 and i 500000, and
  // 3000007 as 3 and 7.
  a.size = 3, a.label = 1, a.origin_time = 2500000, a.max_prop_pop = 120;
  a.max_prop_time = 3000007;
  a.instructions = {0xa1, 0x80, 0xa2};
  a.gene_bits = {1, 2, 3};
  // Copying a gives b the same size, which it needs because the header holds one size for the
  // whole bank.
  GenebankEntry b = a;
  // Labels are given as numbers and read back as letters: 28 - 1 is 1 * 26 + 1, so "abb", and
  // parent 1 is "aaa".
  b.label = 28, b.parent_size = 3, b.parent_label = 1, b.parasite = true, b.max_prop_inst = 9;
  b.instructions = {0x85, 0x86, 0x87};
  b.gene_bits = {4, 5, 6};

  testing_support::ScratchDir dir;
  EXPECT_EQ(genebank_name(3), "0003.gen");
  dir.write(genebank_name(3), genebank_bytes({a, b}));
  std::FILE* fp = std::fopen(dir.path(genebank_name(3)).c_str(), "rb");
  ASSERT_NE(fp, nullptr);
  GenebankStatus status;
  head_t head = read_head(fp, status);
  EXPECT_EQ(head.size, 3);
  EXPECT_EQ(head.n, 2);
  EXPECT_GE(head.n_alloc, 2);
  std::vector<indx_t> indx = read_indx(fp, head, status);
  ASSERT_TRUE(status.ok());
  ASSERT_EQ(find_gen(indx, "abb", head.n), 1);  // genotype 28
  // Position 1 starts 2 * 3 = 6 bytes into the genome data, behind the instructions and gene bits
  // of a.
  std::unique_ptr<GList> got = get_gen(fp, head, indx[1], 1);
  std::fclose(fp);
  EXPECT_STREQ(got->parent.label, "aaa");
  EXPECT_EQ(got->parent.size, 3);
  EXPECT_EQ(got->genome, (std::vector<Instruction>{0x85, 0x86, 0x87}));
  EXPECT_EQ(got->gbits, (std::vector<std::uint8_t>{4, 5, 6}));
  EXPECT_EQ(indx[0].mpp, 120);
  EXPECT_EQ(indx[1].mpi, 9);
  EXPECT_EQ(indx[0].originI.m, 2);
  EXPECT_EQ(indx[0].originI.i, 500000);
  EXPECT_EQ(indx[0].mppT.m, 3);
  EXPECT_EQ(indx[0].mppT.i, 7);
  EXPECT_EQ(indx[1].bits & 2u, 2u);  // the parasite's flag
  // Reads position 0 by name, through a newly opened file.
  EXPECT_EQ(read_genotype(dir.path(), genebank_name(3), "aaa", status),
            (std::vector<Instruction>{0xa1, 0x80, 0xa2}));
}

}  // namespace
}  // namespace rundata
