// Run summary blocks: the line formats, the order by decreasing highest
// count (ties by size, then label), classes of count 0 left out, and the cap
// of 55 records in window blocks only.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <random>
#include <string>
#include <tuple>
#include <vector>

#include "rundata/run_summary.h"
#include "summary/sort_tree.h"

namespace summary {
namespace {

// The blocks that DoUpdate writes for t: run_info and run_info.g.
struct Blocks {
  std::string s, g;
};

Blocks blocks(SizeTree& t, int update, std::uint32_t sctime = 0, std::uint32_t stime = 0) {
  char *sbuf = nullptr, *gbuf = nullptr;
  std::size_t slen = 0, glen = 0;
  BlockFiles out;
  out.souf = open_memstream(&sbuf, &slen);
  out.gouf = open_memstream(&gbuf, &glen);
  out.when.sctime = sctime;
  out.when.stime = stime;
  DoUpdate(t, update, out);
  std::fclose(out.souf);
  std::fclose(out.gouf);
  Blocks b{std::string(sbuf, slen), std::string(gbuf, glen)};
  std::free(sbuf);
  std::free(gbuf);
  return b;
}

void births(SizeTree& t, std::uint16_t size, const char* label, int n, int genotypes) {
  rundata::last_out lo;
  lo.bd = 'b';
  lo.size = size;
  std::snprintf(lo.label, sizeof lo.label, "%s", label);
  for (int i = 0; i < n; ++i) {
    ASSERT_TRUE(AddTree(t, lo, genotypes));
  }
}

TEST(RecordLine, HasTheSizeInFourDigitsAndTabs) {
  char* buf = nullptr;
  std::size_t len = 0;
  std::FILE* f = open_memstream(&buf, &len);
  rundata::write_record(f, 80, "aaa", 0, 12, 7, 3);
  rundata::write_record(f, 12345, "---", -1, 2, 0, 1);
  rundata::write_block_header(f, 12, 100, 53, 100);
  std::fclose(f);
  EXPECT_EQ(std::string(buf, len),
            "0080aaa\t0\t12\t7\t3\n12345---\t-1\t2\t0\t1\n"
            "num_sp = 12  sctime = 100  stime = 53  update = 100\nclasses\tmin\tmax\tend\tbeg\n");
  std::free(buf);
}

TEST(DoUpdate, OrdersByHighestCountThenSizeThenLabel) {
  SizeTree t;
  births(t, 80, "aab", 3, 1);
  births(t, 45, "aaa", 9, 1);
  births(t, 60, "aaa", 5, 1);
  births(t, 80, "aaa", 2, 1);
  births(t, 70, "aaa", 1, 1);
  rundata::last_out death;
  death.bd = 'd';
  death.size = 70;
  std::snprintf(death.label, sizeof death.label, "aaa");
  ASSERT_TRUE(AddTree(t, death, 1));
  Blocks first = blocks(t, 100, 3, 17);
  EXPECT_EQ(first.s,
            "num_sp = 4  sctime = 3  stime = 17  update = 100\nclasses\tmin\tmax\tend\tbeg\n"
            "0045---\t0\t9\t9\t0\n0060---\t0\t5\t5\t0\n0080---\t0\t5\t5\t0\n"
            "0070---\t0\t1\t0\t0\n");
  EXPECT_EQ(first.g,
            "num_sp = 5  sctime = 3  stime = 17  update = 100\nclasses\tmin\tmax\tend\tbeg\n"
            "0045aaa\t0\t9\t9\t0\n0060aaa\t0\t5\t5\t0\n0080aab\t0\t3\t3\t0\n"
            "0080aaa\t0\t2\t2\t0\n0070aaa\t0\t1\t0\t0\n");
  // The window block restarted the tree: size 70 has count 0 now and is
  // left out of the next block.
  Blocks next = blocks(t, 0);
  EXPECT_EQ(next.s,
            "num_sp = 3  sctime = 0  stime = 0  update = 0\nclasses\tmin\tmax\tend\tbeg\n"
            "0045---\t0\t9\t9\t9\n0060---\t0\t5\t5\t5\n0080---\t0\t5\t5\t5\n");
}

TEST(DoUpdate, WindowBlocksHoldAtMost55Records) {
  SizeTree t;
  for (std::uint16_t size = 100; size < 170; ++size) {
    births(t, size, "", 1 + size % 7, 0);
  }
  Blocks window = blocks(t, 10);
  EXPECT_EQ(window.s.rfind("num_sp = 55  sctime = 0  stime = 0  update = 10\n", 0), 0u);
  int records = 0;
  for (char c : window.s) {
    records += c == '\n';
  }
  EXPECT_EQ(records, 2 + 55);
  // The highest count is 7 (sizes 104, 111, ...): the block starts with them.
  EXPECT_NE(window.s.find("classes\tmin\tmax\tend\tbeg\n0104---\t0\t7\t7\t0\n0111---"),
            std::string::npos);
  EXPECT_EQ(window.g,
            "num_sp = 0  sctime = 0  stime = 0  update = 10\nclasses\tmin\tmax\tend\tbeg\n");

  Blocks whole = blocks(t, 0);
  EXPECT_EQ(whole.s.rfind("num_sp = 70  ", 0), 0u);
  records = 0;
  for (char c : whole.s) {
    records += c == '\n';
  }
  EXPECT_EQ(records, 2 + 70);
}

// The block of t worked out from every node, sorted whole: what the blocks,
// which sort again only the nodes changed since the last, must give.
std::string sorted_whole(const SizeTree& t, int index, int update) {
  std::vector<std::tuple<std::int32_t, std::int32_t, std::int32_t, pop_dat>> entries;
  for (const tnode& n : t.nodes) {
    if (index == 0 && n.sd.max != 0) {
      entries.emplace_back(-n.sd.max, n.size, 0, n.sd);
    }
    if (index == 1) {
      n.g.for_each([&](const GenotypeCounts::Entry& e) {
        if (e.d.max > 0) {
          entries.emplace_back(-e.d.max, n.size, e.label(), e.d);
        }
      });
    }
  }
  std::sort(entries.begin(), entries.end(), [](const auto& a, const auto& b) {
    return std::tie(std::get<0>(a), std::get<1>(a), std::get<2>(a)) <
           std::tie(std::get<0>(b), std::get<1>(b), std::get<2>(b));
  });
  if (update != 0 && entries.size() > 55) {
    entries.resize(55);
  }
  char* buf = nullptr;
  std::size_t len = 0;
  std::FILE* f = open_memstream(&buf, &len);
  rundata::write_block_header(f, static_cast<int>(entries.size()), 0, 0, update);
  for (const auto& [key, size, label, d] : entries) {
    char lbl[4];
    Int2Lbl(label, lbl);
    rundata::write_record(f, size, lbl, d.min, d.max, d.end, d.beg);
  }
  std::fclose(f);
  std::string text(buf, len);
  std::free(buf);
  return text;
}

TEST(DoUpdate, BlocksOfAFewChangedClassesAreThoseOfAWholeSort) {
  // Many classes, most of them left alone for many windows while a few are
  // counted in each; now and then a fragment header's counts and a class
  // that dies out. Every block is compared with the tree sorted whole.
  std::mt19937 random(23);
  for (int genotypes : {0, 1}) {
    SizeTree t;
    for (int window = 0; window < 300; ++window) {
      const int events = static_cast<int>(random() % 12);
      for (int k = 0; k < events; ++k) {
        rundata::last_out lo;
        lo.size = static_cast<std::uint16_t>(10 + random() % 150);
        lo.bd = random() % 3 == 0 ? 'd' : 'b';
        std::snprintf(lo.label, sizeof lo.label, "%s",
                      genotypes == 0 ? ""
                      : random() % 2 ? "aab"
                                     : "aaa");
        AddTree(t, lo, genotypes);  // a death of a size never seen changes nothing
      }
      if (window % 37 == 5) {
        AddFragTree(t, 10 + random() % 150, genotypes == 0 ? "---" : "aac", 3, genotypes);
      }
      const int update = window % 50 == 49 ? 0 : 10;
      const std::string expected[2] = {sorted_whole(t, 0, update), sorted_whole(t, 1, update)};
      Blocks b = blocks(t, update);
      ASSERT_EQ(b.s, expected[0]) << "window " << window << " genotypes " << genotypes;
      ASSERT_EQ(b.g, expected[1]) << "window " << window << " genotypes " << genotypes;
    }
  }
}

}  // namespace
}  // namespace summary
