// Whole demo runs read back by a small decoder of the file formats written
// here from the format tables, not from the writers: the break files are
// replayed to check the model's promises (no death of a creature that is not
// alive, memory never overfull, the save rule of the genebank), and the
// diversity and genebank files are checked against that replay.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "demo/genebank_writer.h"
#include "demo/instruction_set.h"
#include "demo/run.h"
#include "displays/divdata.h"
#include "genome/align.h"
#include "genome/genebank.h"
#include "genome/templates.h"
#include "rundata/series.h"
#include "support/scratch_dir.h"
#include "support/test_support.h"

namespace demo {
namespace {

using testing_support::le16;
using testing_support::le32;

using testing_support::read_file;
using testing_support::ScratchDir;

constexpr int kMemory = 40000;  // the model's memory, in instructions

struct DivPoint {
  std::uint64_t time;
  long cells, sizes, genotypes;
};

// What replaying the break-file series shows.
struct Replay {
  int files = 0;
  std::uint64_t events = 0, end_time = 0;
  std::map<std::string, long> alive, max_alive;   // by "0080aaa"
  std::set<std::string> met_save_rule;            // >= 4 alive and >= 2% at one of its births
  std::vector<DivPoint> expected_records;         // state at the first event past each million
  std::vector<std::pair<long, long>> trajectory;  // 0080aaa and 0045aaa alive, every 1000 events
  std::vector<std::string> faults;
};

std::string name_of(unsigned size, const std::string& label) {
  char buf[32];
  std::snprintf(buf, sizeof buf, "%04u%s", size, label.c_str());
  return buf;
}

// Replays the series with the project's own reading loop (t_read), checking
// on the way what the reader leaves to the writer: line lengths, a line in
// full at the top of every file, deltas below a million.
Replay replay(const std::string& rd) {
  Replay r;
  rundata::Replay rp;
  if (!rp.open(rd, "break.1")) {
    r.faults.push_back("no break.1");
    return r;
  }
  std::uint64_t next_record = 1000000, previous = 0;
  long cells = 0, used = 0;
  std::map<unsigned, long> size_alive;
  std::string file;
  for (rundata::Step step; (step = rp.next()) != rundata::Step::kEnd;) {
    if (step != rundata::Step::kEvent) {
      r.faults.push_back("reader stopped: " + rp.error());
      break;
    }
    std::string_view line = rp.line();
    if (rp.series.file_name() != file) {
      file = rp.series.file_name();
      ++r.files;
      std::istringstream words{std::string(line)};
      int n = 0;
      for (std::string w; words >> w;)
        ++n;
      if (n != 4)
        r.faults.push_back(file + " starts without a line in full");
    }
    if (line.size() > 79)
      r.faults.push_back("long line in " + file);
    const rundata::last_out& lo = rp.lo;
    std::uint64_t t = std::uint64_t{lo.ctime} * 1000000 + lo.time;
    if (t - previous >= 1000000 || t < previous) {
      r.faults.push_back("time step of a million or more in " + file);
    }
    previous = t;
    std::string g = name_of(lo.size, lo.label);
    long step_count = lo.bd == 'b' ? 1 : -1;
    r.alive[g] += step_count;
    size_alive[lo.size] += step_count;
    cells += step_count;
    used += step_count * static_cast<long>(lo.size);
    if (r.alive[g] < 0) {
      r.faults.push_back("death of " + g + " with none alive, event " + std::to_string(r.events));
      r.alive[g] = 0;
    }
    if (used > kMemory) {
      r.faults.push_back("memory overfull at event " + std::to_string(r.events));
    }
    r.max_alive[g] = std::max(r.max_alive[g], r.alive[g]);
    if (lo.bd == 'b' && r.alive[g] >= 4 && r.alive[g] * 10000 / cells >= 200) {
      r.met_save_rule.insert(g);
    }
    ++r.events;
    if (r.events % 1000 == 0) {
      r.trajectory.emplace_back(r.alive["0080aaa"], r.alive["0045aaa"]);
    }
    if (t >= next_record) {
      long sizes = 0, genotypes = 0;
      for (const auto& [s, n] : size_alive)
        sizes += n > 0;
      for (const auto& [s, n] : r.alive)
        genotypes += n > 0;
      r.expected_records.push_back({t, cells, sizes, genotypes});
      next_record = (t / 1000000 + 1) * 1000000;
    }
  }
  if (rp.genotypes != 1)
    r.faults.push_back("the run does not carry labels");
  r.end_time = previous;
  return r;
}

struct GenebankEntry {
  std::string label, parent;
  int parent_size;
  std::vector<std::uint8_t> code;
};

// The entries of a genebank file through the project's genebank reader,
// after a check that the header's promises fit the file's length.
std::vector<GenebankEntry> read_genebank(const std::string& dir,
                                         int size,
                                         std::vector<std::string>& faults) {
  std::string name = genebank_name(size);
  std::string bytes = read_file(dir + "/" + name);
  std::vector<GenebankEntry> out;
  std::FILE* fp = std::fopen((dir + "/" + name).c_str(), "rb");
  if (fp == nullptr || bytes.size() < 14) {
    faults.push_back(name + " missing");
    if (fp)
      std::fclose(fp);
    return out;
  }
  rundata::GenebankStatus status;
  genome::head_t head = rundata::read_head(fp, status);
  std::vector<genome::indx_t> index = rundata::read_indx(fp, head, status);
  EXPECT_TRUE(status.ok());
  if (head.size != size || head.n < 1 || head.n > head.n_alloc ||
      static_cast<std::int64_t>(bytes.size()) != head.g_off + 2LL * size * head.n ||
      head.g_off < 14 + 67LL * head.n) {
    faults.push_back(name + " header does not fit the file");
    std::fclose(fp);
    return out;
  }
  for (long k = 0; k < head.n; ++k) {
    auto g = genome::get_gen(fp, head, index[k], k);
    GenebankEntry e{g->gen.label, g->parent.label, g->parent.size, {}};
    for (genome::Instruction i : g->genome)
      e.code.push_back(static_cast<std::uint8_t>(genome::inst_of(i)));
    if (genome::find_gen(index, e.label, head.n) != k)
      faults.push_back(name + " holds " + e.label + " twice");
    out.push_back(e);
  }
  std::fclose(fp);
  return out;
}

class DemoRun : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    dir_ = new ScratchDir;
    DemoOptions options;
    options.seed = 7;
    options.events = 60000;
    options.break_file_bytes = 64 * 1024;
    options.diversity_records_per_file = 25;
    std::string error;
    ok_ = write_demo_run(dir_->path(), options, summary_, error);
    error_ = error;
    replay_ = new Replay(replay(dir_->path() + "/ovrana/rd"));
  }
  static void TearDownTestSuite() {
    delete replay_;
    delete dir_;
  }
  std::string rd() const { return dir_->path() + "/ovrana/rd"; }
  std::string gb() const { return dir_->path() + "/ovrana/gb"; }

  static ScratchDir* dir_;
  static bool ok_;
  static std::string error_;
  static DemoSummary summary_;
  static Replay* replay_;
};

ScratchDir* DemoRun::dir_ = nullptr;
bool DemoRun::ok_ = false;
std::string DemoRun::error_;
DemoSummary DemoRun::summary_;
Replay* DemoRun::replay_ = nullptr;

TEST_F(DemoRun, BreakFilesReplayWithoutFaults) {
  ASSERT_TRUE(ok_) << error_;
  const Replay& r = *replay_;
  EXPECT_EQ(r.events, 60000u);
  EXPECT_EQ(r.end_time, summary_.end_time);
  EXPECT_EQ(r.files, summary_.break_files);
  EXPECT_GT(r.files, 3);  // cut at 64 KiB
  for (int f = 1; f <= r.files; ++f) {
    EXPECT_LE(read_file(rd() + "/break." + std::to_string(f)).size(), 64u * 1024) << f;
  }
  EXPECT_TRUE(r.faults.empty()) << r.faults.front();
  // Births and deaths balance: the creatures still alive fill the memory.
  long used = 0;
  for (const auto& [g, n] : r.alive)
    used += n * std::stol(g.substr(0, 4));
  EXPECT_LE(used, kMemory);
  EXPECT_GT(used, kMemory - 250);
}

TEST_F(DemoRun, GenebankHoldsEverySavedGenotypeWithItsGenome) {
  ASSERT_TRUE(ok_) << error_;
  std::vector<std::string> faults;
  std::set<std::string> in_genebank;
  for (int size : summary_.genebank_sizes) {
    for (const GenebankEntry& e : read_genebank(gb(), size, faults)) {
      std::string g = name_of(static_cast<unsigned>(size), e.label);
      EXPECT_TRUE(in_genebank.insert(g).second) << g << " twice";
      EXPECT_GT(replay_->max_alive[g], 0) << g << " never born";
      EXPECT_EQ(static_cast<int>(e.code.size()), size);
    }
  }
  EXPECT_TRUE(faults.empty()) << faults.front();
  for (const std::string& g : replay_->met_save_rule) {
    EXPECT_TRUE(in_genebank.count(g)) << g << " reached a noticeable population but was not saved";
  }
  EXPECT_EQ(static_cast<int>(in_genebank.size()), summary_.saved_genotypes);
}

TEST_F(DemoRun, ParasiteLineageDescendsFromTheAncestor) {
  ASSERT_TRUE(ok_) << error_;
  std::vector<std::string> faults;
  auto hosts = read_genebank(gb(), 80, faults);
  auto parasites = read_genebank(gb(), 45, faults);
  ASSERT_TRUE(faults.empty()) << faults.front();
  ASSERT_FALSE(hosts.empty());
  ASSERT_FALSE(parasites.empty());
  EXPECT_EQ(hosts[0].label, "aaa");
  EXPECT_EQ(hosts[0].parent, "---");
  EXPECT_EQ(hosts[0].code, ancestor_genome().code);
  EXPECT_EQ(parasites[0].label, "aaa");
  EXPECT_EQ(parasites[0].parent, "aaa");
  EXPECT_EQ(parasites[0].parent_size, 80);
  EXPECT_EQ(parasites[0].code, parasite_genome(ancestor_genome()).code);
  EXPECT_GE(replay_->max_alive["0045aaa"], 50);
}

TEST_F(DemoRun, OpcodeMapFillsTheInstructionTable) {
  ASSERT_TRUE(ok_) << error_;
  genome::genebank.reset();
  genome::GetAMap(gb() + "/opcode.map");
  for (int k = 0; k < 32; ++k) {
    EXPECT_EQ(genome::genebank.aid[k].op, k);
    EXPECT_STREQ(genome::genebank.aid[k].mn, kMnemonics[k]) << k;
  }
  EXPECT_EQ(genome::inst_name(0), "nop_0");
  EXPECT_EQ(genome::inst_name(1), "nop_1");
}

// What the Template and Probe commands open with their compiled-in files
// and labels, run through their own search and alignment.
TEST_F(DemoRun, TemplateAndProbeDefaultsFindWhatTheyLookFor) {
  ASSERT_TRUE(ok_) << error_;
  genome::templates.reset();
  genome::template_defaults();
  genome::templates.genepath = gb();
  ASSERT_TRUE(genome::templat_search(genome::template_values()));
  std::vector<int> loci;
  for (const auto& use : genome::templates.t)
    loci.push_back(use.locus);
  EXPECT_EQ(loci, (std::vector<int>{5, 11, 24, 30, 50, 57}));

  genome::align.reset();
  auto host = genome::get_gentype(gb(), "0080.gen", "aaa");
  auto parasite = genome::get_gentype(gb(), "0045.gen", "aaa");
  ASSERT_TRUE(host && parasite);
  genome::align.pgene = *host;
  genome::align.gsize = 80;
  genome::align.pprobe = *parasite;
  genome::align.psize = 45;
  genome::align_run();
  ASSERT_GT(genome::align.asize, 0);
  EXPECT_EQ(genome::align.p[0].position, 0);
  EXPECT_GE(genome::align.p[0].fit, 36);  // the shared self-examination and loop
}

// Each file starts at the time the one before ended, so the reader's
// elapsed time (a file's start plus its steps) is the time of the event the
// record was taken at.
TEST_F(DemoRun, DiversityRecordsMatchTheReplay) {
  ASSERT_TRUE(ok_) << error_;
  const auto& expected = replay_->expected_records;
  ASSERT_GT(expected.size(), 30u);
  EXPECT_EQ(summary_.diversity_files, static_cast<int>((expected.size() + 24) / 25));
  displays::diversity_reset();
  rundata::DivSeries series(displays::diversity);
  ASSERT_TRUE(series.open(rd(), "divdat.1"));
  EXPECT_FALSE(series.text());
  EXPECT_TRUE(series.genotypes());
  const rundata::siz& si = displays::diversity.si;
  const rundata::gen& ge = displays::diversity.ge;
  std::size_t k = 0;
  for (; series.next(); ++k) {
    ASSERT_LT(k, expected.size());
    EXPECT_EQ(displays::diversity.div_time, static_cast<double>(expected[k].time)) << k;
    EXPECT_EQ(si.NumCell, expected[k].cells) << k;
    EXPECT_EQ(si.NumSize, expected[k].sizes) << k;
    EXPECT_EQ(ge.NumGeno, expected[k].genotypes) << k;
    EXPECT_GE(si.SizeDiv, 0) << k;
    EXPECT_LE(si.SizeDiv, std::log(static_cast<float>(expected[k].sizes)) + 1e-4f) << k;
    EXPECT_LE(ge.GenoDiv, std::log(static_cast<float>(expected[k].genotypes)) + 1e-4f) << k;
    EXPECT_GE(si.AgeSize, 0) << k;
    EXPECT_LE(si.AgeSize, static_cast<std::int64_t>(expected[k].time / 1000)) << k;
  }
  EXPECT_EQ(k, expected.size());
}

TEST_F(DemoRun, RangeFileCoversEveryVariable) {
  ASSERT_TRUE(ok_) << error_;
  std::string range = rd() + "/divrange";
  std::map<std::string, double> largest;
  displays::diversity_reset();
  rundata::DivSeries series(displays::diversity);
  ASSERT_TRUE(series.open(rd(), "divdat.1"));
  while (series.next()) {
    for (int v = 1; v <= displays::kDivVariables; ++v) {
      const char* name = displays::div_variable(v).name;
      largest[name] = std::max(largest[name], displays::putout(v));
    }
  }
  for (int v = 1; v <= displays::kDivVariables; ++v) {
    const char* name = displays::div_variable(v).name;
    float lo = -1, hi = -1, y_lo = -1, y_hi = -1;
    ASSERT_TRUE(rundata::divrange_read(range, name, name, lo, hi, y_lo, y_hi)) << name;
    EXPECT_EQ(lo, 0) << name;
    EXPECT_LT(lo, hi) << name;
    EXPECT_GE(hi, largest[name]) << name;
  }
  EXPECT_GE(largest["Time"], 0.99 * static_cast<double>(replay_->end_time));
}

// The run the README opens: long enough for several summary blocks, with the
// parasites rising and falling against the ancestor more than once, so that
// the trajectory of 80aaa against 45aaa loops.
TEST(DemoRunDefault, ShowsHostParasiteCycles) {
  ScratchDir dir;
  DemoSummary summary;
  std::string error;
  ASSERT_TRUE(write_demo_run(dir.path(), DemoOptions{}, summary, error)) << error;
  Replay r = replay(dir.path() + "/ovrana/rd");
  ASSERT_TRUE(r.faults.empty()) << r.faults.front();
  EXPECT_GE(r.end_time, 300000000u);
  EXPECT_GE(r.max_alive.size(), 200u);
  std::set<std::string> sizes;
  for (const auto& [g, n] : r.max_alive)
    sizes.insert(g.substr(0, 4));
  EXPECT_GE(sizes.size(), 15u);

  std::vector<std::string> faults;
  auto saved = [&](int size) {
    std::set<std::string> labels;
    for (const auto& e : read_genebank(dir.path() + "/ovrana/gb", size, faults))
      labels.insert(e.label);
    return labels;
  };
  EXPECT_TRUE(saved(80).count("aaa"));
  EXPECT_TRUE(saved(45).count("aaa"));

  // Rises of 45aaa above 100 with a fall below 20 between them, and 80aaa
  // lower at the parasites' peak than before they came.
  int rises = 0;
  bool high = false;
  long host_before = 0, host_at_peak = 1 << 30;
  for (const auto& p : r.trajectory) {
    if (!high && p.second > 100) {
      high = true;
      ++rises;
    } else if (high && p.second < 20) {
      high = false;
    }
    if (rises == 0 && p.second == 0)
      host_before = std::max(host_before, p.first);
    if (high)
      host_at_peak = std::min(host_at_peak, p.first);
  }
  EXPECT_GE(rises, 2);
  EXPECT_LT(host_at_peak, host_before * 3 / 4);
}

// Both forms read back through the reader give the same records.
TEST(DemoRunText, TextDiversityCarriesTheSameRecords) {
  ScratchDir bin_dir, text_dir;
  DemoOptions options;
  options.seed = 3;
  options.events = 8000;
  options.diversity_records_per_file = 4;
  DemoSummary bin_summary, text_summary;
  std::string error;
  ASSERT_TRUE(write_demo_run(bin_dir.path(), options, bin_summary, error)) << error;
  options.text_diversity = true;
  ASSERT_TRUE(write_demo_run(text_dir.path(), options, text_summary, error)) << error;
  ASSERT_GT(text_summary.diversity_files, 1);
  // The break files do not depend on the form of the diversity data.
  EXPECT_EQ(read_file(bin_dir.path() + "/ovrana/rd/break.1"),
            read_file(text_dir.path() + "/ovrana/rd/break.1"));

  auto records = [](const std::string& rd, bool text) {
    displays::diversity_reset();
    rundata::DivSeries series(displays::diversity);
    std::vector<std::vector<double>> out;
    if (!series.open(rd, "divdat.1") || series.text() != text || !series.genotypes()) {
      return out;
    }
    while (series.next()) {
      out.emplace_back();
      for (int v = 1; v <= displays::kDivVariables; ++v)
        out.back().push_back(displays::putout(v));
    }
    return out;
  };
  auto binary = records(bin_dir.path() + "/ovrana/rd", false);
  auto text = records(text_dir.path() + "/ovrana/rd", true);
  ASSERT_GT(binary.size(), 4u);
  ASSERT_EQ(binary.size(), text.size());
  for (std::size_t k = 0; k < binary.size(); ++k) {
    for (int v = 0; v < displays::kDivVariables; ++v) {
      EXPECT_NEAR(binary[k][v], text[k][v], 1e-5 * std::max(1.0, binary[k][v])) << k << " " << v;
    }
  }
}

TEST(DemoRunSeed, SameSeedSameRunOtherSeedOtherRun) {
  ScratchDir a, b, c;
  DemoOptions options;
  options.events = 5000;
  DemoSummary s;
  std::string error;
  ASSERT_TRUE(write_demo_run(a.path(), options, s, error)) << error;
  ASSERT_TRUE(write_demo_run(b.path(), options, s, error)) << error;
  options.seed = options.seed + 1;
  ASSERT_TRUE(write_demo_run(c.path(), options, s, error)) << error;
  std::string one = read_file(a.path() + "/ovrana/rd/break.1");
  EXPECT_EQ(one, read_file(b.path() + "/ovrana/rd/break.1"));
  EXPECT_EQ(read_file(a.path() + "/ovrana/rd/divdat.1"),
            read_file(b.path() + "/ovrana/rd/divdat.1"));
  EXPECT_EQ(read_file(a.path() + "/ovrana/gb/0080.gen"),
            read_file(b.path() + "/ovrana/gb/0080.gen"));
  EXPECT_NE(one, read_file(c.path() + "/ovrana/rd/break.1"));
}

}  // namespace
}  // namespace demo

namespace demo {
namespace {

std::uintmax_t bytes_under(const std::string& dir) {
  std::uintmax_t total = 0;
  for (const auto& e : std::filesystem::recursive_directory_iterator(dir)) {
    total += e.is_regular_file() ? e.file_size() : 0;
  }
  return total;
}

// The room a demo asks of the disk covers what it writes, plain or
// compressed, and is not far above it.
TEST(DemoRunEstimate, CoversTheBytesWrittenWithinTwice) {
  for (bool compress : {false, true}) {
    SCOPED_TRACE(compress ? "compressed" : "plain");
    ScratchDir dir;
    DemoOptions options;
    options.events = 300000;
    options.compress = compress;
    DemoSummary summary;
    std::string error;
    ASSERT_TRUE(write_demo_run(dir.path(), options, summary, error)) << error;
    const std::uintmax_t written = bytes_under(dir.path());
    const std::uint64_t estimate = estimated_run_bytes(options);
    EXPECT_GE(estimate, written);
    EXPECT_LE(estimate, 2 * written);
  }
}

}  // namespace
}  // namespace demo
