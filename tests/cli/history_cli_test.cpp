// The history commands on demo runs of three seeds, checked against the
// genebank bytes read here field by field, against dendropy reading the
// Newick, and against a plain edit distance; then the damaged inputs, each
// refused with its message and nothing written, or mended with a warning.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <tuple>
#include <vector>

#include <nlohmann/json.hpp>

#include "history/phylogeny.h"
#include "history/run_tracker.h"
#include "history/tree_metrics.h"
#include "support/genebank_writer.h"
#include "support/plain_edit_distance.h"
#include "support/run_shell.h"
#include "support/scratch_dir.h"
#include "support/test_support.h"

namespace {

using testing_support::Ran;
using testing_support::read_file;
using testing_support::run_shell;
using testing_support::ScratchDir;

// quorin with args (quoted for the shell); output: standard output only,
// or with standard error when err is set.
Ran quorin(const std::string& args, bool err = false) {
  // QUORIN_BINARY expands to a string literal that the compiler joins with the quotes around it,
  // so the program's own path may hold spaces. Nothing quotes args here: a caller has to put its
  // paths in single quotes itself.
  return run_shell("'" QUORIN_BINARY "' " + args + (err ? " 2>&1" : " 2>/dev/null"));
}

// Splits at every comma and knows no quoted cells, so it suits only output whose values hold no
// comma. Row 0 is the header, and data rows are counted from 1 throughout the tests. An empty line
// becomes a row without cells.
std::vector<std::vector<std::string>> csv_rows(const std::string& text) {
  std::vector<std::vector<std::string>> rows;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) {
    std::vector<std::string> cells;
    std::stringstream s(line);
    for (std::string cell; std::getline(s, cell, ',');) {
      cells.push_back(cell);
    }
    // std::getline yields no cell after a final comma, so the last empty one is added by hand. For
    // "0004aab,,2000000,,,," the loop gives six cells and this makes the seventh, which keeps the
    // row as wide as its header of seven names.
    if (!line.empty() && line.back() == ',') {
      cells.emplace_back();
    }
    rows.push_back(cells);
  }
  return rows;
}

// Looks a column up by its header name, so the tests hold when columns are reordered or added. The
// check is an EXPECT because gtest's fatal assertions work only in functions returning void; an
// unknown name is therefore reported, and the result is then header.size(), which is no valid
// index.
std::size_t column(const std::vector<std::string>& header, const std::string& name) {
  auto it = std::find(header.begin(), header.end(), name);
  EXPECT_NE(it, header.end()) << name;
  return static_cast<std::size_t>(it - header.begin());
}

// One genebank record as its bytes give it, read here without quorin's reader.
struct RawRecord {
  // Size and label joined by name_of, as 0045aaa; also the key of the map that raw_genebank
  // returns.
  std::string genotype;
  std::string parent;  // empty for parent size 0
  std::vector<std::uint8_t> genome;
};

// Pads the size with zeros to four digits, so 45 and "aaa" give 0045aaa. A larger size would keep
// all its digits, and the 16 bytes hold any int. LineageStepsAreOptimalAlignmentsOfTheSavedGenomes
// relies on the first four characters being the size.
std::string name_of(int size, const std::string& label) {
  char s[16];
  std::snprintf(s, sizeof s, "%04d", size);
  return s + label;
}

// Takes from each .gen file the genome offset at byte 4, the genome size at byte 8 and the record
// count at byte 10, then walks the records. It trusts these numbers without checking them against
// the file's length, so it is meant for the demo runs and not for the damaged banks further down.
std::map<std::string, RawRecord> raw_genebank(const std::string& dir) {
  std::map<std::string, RawRecord> out;
  for (const auto& e : std::filesystem::directory_iterator(dir)) {
    if (e.path().extension() != ".gen") {
      continue;
    }
    const std::string b = read_file(e.path().string());
    const long g_off = testing_support::le32(b, 4);
    const int size = testing_support::le16(b, 8);
    const int n = testing_support::le16(b, 10);
    for (int k = 0; k < n; ++k) {
      // Records follow a header of 14 bytes and take 67 bytes each, so record 1 starts at byte 81:
      // its label is at 81 to 83, its parent's label at 84 to 86 and its parent's size at 87.
      const std::size_t at = 14 + 67 * static_cast<std::size_t>(k);
      RawRecord r;
      r.genotype = name_of(size, b.substr(at, 3));
      const int psize = testing_support::le16(b, at + 6);
      // The size alone decides whether there is a parent; with size 0 the label bytes are ignored.
      r.parent = psize == 0 ? "" : name_of(psize, b.substr(at + 3, 3));
      const std::size_t g =
          static_cast<std::size_t>(g_off) + 2 * static_cast<std::size_t>(k * size);
      // Genomes lie 2 * size bytes apart, but only the first size bytes of each slot are taken.
      // With size 80, genome 3 starts 480 bytes after the genome offset and ends before 560.
      r.genome.assign(b.begin() + static_cast<long>(g), b.begin() + static_cast<long>(g + size));
      // A genotype may occur only once in the whole directory. A second record would be lost from
      // the map and upset the row counts compared with raw.size(), so it fails here by name.
      EXPECT_TRUE(out.emplace(r.genotype, r).second) << r.genotype;
    }
  }
  return out;
}

// The demo runs are made once for the whole suite and shared through a static pointer, as each
// takes a full run of the program. The tests must therefore only read them; one that needs files
// of its own makes another ScratchDir.
class HistoryDemo : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    dir_ = new ScratchDir;
    for (int seed : kSeeds) {
      const std::string where = dir_->path("seed" + std::to_string(seed));
      Ran made = quorin("demo '" + where + "' --quiet --seed " + std::to_string(seed) +
                        " --events 120000");
      ASSERT_EQ(made.status, 0);
    }
  }
  static void TearDownTestSuite() {
    delete dir_;
    dir_ = nullptr;
  }
  static std::string gb(int seed) {
    return dir_->path("seed" + std::to_string(seed)) + "/ovrana/gb";
  }
  static std::string rd(int seed) {
    return dir_->path("seed" + std::to_string(seed)) + "/ovrana/rd";
  }

  static constexpr int kSeeds[] = {2, 5, 9};
  static ScratchDir* dir_;
};
ScratchDir* HistoryDemo::dir_ = nullptr;

TEST_F(HistoryDemo, EveryRecordIsAGenotypeRowAndThePhylogenysEdgesAreTheParentFields) {
  for (int seed : kSeeds) {
    SCOPED_TRACE("seed " + std::to_string(seed));
    const std::map<std::string, RawRecord> raw = raw_genebank(gb(seed));
    // Guards against a run so small that the loops below would check next to nothing.
    ASSERT_GT(raw.size(), 10u);

    Ran genotypes = quorin("genotypes --format csv '" + gb(seed) + "'");
    ASSERT_EQ(genotypes.status, 0);
    auto rows = csv_rows(genotypes.output);
    ASSERT_EQ(rows.size(), raw.size() + 1);
    const std::size_t g = column(rows[0], "genotype"), p = column(rows[0], "parent");
    for (std::size_t k = 1; k < rows.size(); ++k) {
      auto it = raw.find(rows[k][g]);
      ASSERT_NE(it, raw.end()) << rows[k][g];
      EXPECT_EQ(rows[k][p], it->second.parent) << rows[k][g];
    }

    Ran alife = quorin("phylogeny --run '" + rd(seed) + "' '" + gb(seed) + "'");
    ASSERT_EQ(alife.status, 0);
    rows = csv_rows(alife.output);
    const std::size_t id = column(rows[0], "id"), anc = column(rows[0], "ancestor_list"),
                      name = column(rows[0], "genotype"), saved = column(rows[0], "saved"),
                      origin = column(rows[0], "origin_time");
    std::map<std::string, std::string> by_id;
    for (std::size_t k = 1; k < rows.size(); ++k) {
      // Ids count up from 0 in row order. The JSON comparison below leans on this when it pairs
      // doc[k - 1] with row k.
      EXPECT_EQ(rows[k][id], std::to_string(k - 1));
      // The key carries the brackets, so an ancestor_list cell such as [3] can be looked up as it
      // stands. The map is filled in a pass of its own, so an ancestor may stand before or after
      // its descendants.
      by_id["[" + rows[k][id] + "]"] = rows[k][name];
    }
    std::set<std::string> unsaved_parents;
    for (const auto& [genotype, r] : raw) {
      // A parent that is named by some record but has no record itself. The phylogeny must show
      // each of these as one node with saved false, however many children name it.
      if (!r.parent.empty() && raw.count(r.parent) == 0) {
        unsaved_parents.insert(r.parent);
      }
    }
    std::set<std::string> unsaved_nodes;
    for (std::size_t k = 1; k < rows.size(); ++k) {
      const std::string& genotype = rows[k][name];
      if (rows[k][saved] == "false") {
        unsaved_nodes.insert(genotype);
        EXPECT_EQ(rows[k][origin], "");
        EXPECT_EQ(rows[k][anc], "[]");
        continue;
      }
      // An id that no row has yields an empty name here, which then differs from the parent in the
      // bytes unless the genotype is a root.
      const std::string parent = rows[k][anc] == "[]" ? "" : by_id[rows[k][anc]];
      EXPECT_EQ(parent, raw.at(genotype).parent) << genotype;
    }
    EXPECT_EQ(unsaved_nodes, unsaved_parents);
    // One row for each record, one for each unsaved parent, and the header.
    EXPECT_EQ(rows.size(), raw.size() + unsaved_parents.size() + 1);

    // The JSON document holds the same nodes, ancestors as lists of ids.
    Ran json = quorin("phylogeny --format json --run '" + rd(seed) + "' '" + gb(seed) + "'");
    ASSERT_EQ(json.status, 0);
    const nlohmann::json doc = nlohmann::json::parse(json.output);
    ASSERT_EQ(doc.size(), rows.size() - 1);
    for (std::size_t k = 1; k < rows.size(); ++k) {
      const nlohmann::json& node = doc[k - 1];
      EXPECT_EQ(node["genotype"], rows[k][name]);
      // Puts the JSON list back into the CSV notation, so that both formats are compared as the
      // same text.
      const std::string list =
          node["ancestor_list"].empty()
              ? "[]"
              : "[" + std::to_string(node["ancestor_list"][0].get<int>()) + "]";
      EXPECT_EQ(list, rows[k][anc]);
      EXPECT_EQ(node["origin_time"].is_null(), rows[k][origin].empty());
      EXPECT_EQ(node["saved"].get<bool>(), rows[k][saved] == "true");
    }

    Ran edges = quorin("phylogeny --format edges '" + gb(seed) + "'");
    ASSERT_EQ(edges.status, 0);
    // Sets, because the order of the edges is not part of what is promised. Roots add no edge,
    // while an unsaved parent does appear as the first of a pair.
    std::set<std::pair<std::string, std::string>> want, got;
    for (const auto& [genotype, r] : raw) {
      if (!r.parent.empty()) {
        want.emplace(r.parent, genotype);
      }
    }
    rows = csv_rows(edges.output);
    EXPECT_EQ(rows[0], (std::vector<std::string>{"Parent", "Identity"}));
    for (std::size_t k = 1; k < rows.size(); ++k) {
      got.emplace(rows[k][0], rows[k][1]);
    }
    EXPECT_EQ(got, want);
  }
}

TEST_F(HistoryDemo, TheNewickReadByDendropyGivesTheTreeMetricsOfTheGenotypesAliveAtTheEnd) {
  for (int seed : kSeeds) {
    SCOPED_TRACE("seed " + std::to_string(seed));
    ScratchDir work;
    ASSERT_EQ(quorin("phylogeny --format newick --output '" + work.path("tree.nwk") + "' '" +
                     gb(seed) + "'")
                  .status,
              0);
    history::GenotypeTable table;
    std::string error;
    ASSERT_TRUE(history::read_genotype_table(gb(seed), false, table, error)) << error;
    const history::Phylogeny tree = history::build_phylogeny(table);
    history::RunTracker run;
    history::RunValues values;
    values.directory = rd(seed);
    summary::NoProgress progress;
    ASSERT_EQ(history::track_run(values, progress, run).outcome, summary::Outcome::kDone);
    std::vector<int> living;
    std::string names;
    for (const history::GenotypeRun& g : run.genotypes()) {
      // Turns the numeric label, which counts from 1, into three letters in base 26: 1 gives aaa,
      // 26 gives aaz, 27 gives aba, 677 gives baa and 17576 gives zzz.
      char label[4] = {static_cast<char>('a' + (g.label - 1) / 676),
                       static_cast<char>('a' + (g.label - 1) / 26 % 26),
                       static_cast<char>('a' + (g.label - 1) % 26), 0};
      const int node = tree.find(name_of(g.size, label));
      // A genotype counts as living when its count at the end of the replay is above 0 and the
      // tree has a saved node for it. The index goes to tree_metrics and the name to the Python
      // script, so both sides must be filled together to measure the same set.
      if (g.count > 0 && node >= 0 && tree.node(node).saved) {
        living.push_back(node);
        names += tree.node(node).genotype + "\n";
      }
    }
    // At least two are needed for a distance between genotypes; the test later requires m.mpd to
    // hold a value.
    ASSERT_GT(living.size(), 1u);
    work.write("living.txt", names);
    const history::TreeMetrics m = history::tree_metrics(tree, living);
    Ran py =
        run_shell("/usr/bin/python3 '" QUORIN_SOURCE_DIR "/tests/history/dendropy_metrics.py' '" +
                  work.path("tree.nwk") + "' '" + work.path("living.txt") + "'");
    ASSERT_EQ(py.status, 0) << py.output;
    double pd = 0;
    char mpd[64] = {};
    // The second value is read as text and turned into a number only once m.mpd is known to be
    // there. The width 63 leaves room for the terminator in mpd[64].
    ASSERT_EQ(std::sscanf(py.output.c_str(), "%lf %63s", &pd, mpd), 2) << py.output;
    // The tolerance is relative for values above 1 and absolute below: a pd of 5000 may differ by
    // 0.000005, a pd of 0.2 by 0.000000001.
    EXPECT_NEAR(m.pd, pd, 1e-9 * std::max(1.0, pd));
    ASSERT_TRUE(m.mpd.has_value());
    EXPECT_NEAR(*m.mpd, std::stod(mpd), 1e-9 * std::max(1.0, *m.mpd));
  }
}

TEST_F(HistoryDemo, TheRunsColumnsAgreeWithTheCountsOfRunInfosReplay) {
  for (int seed : kSeeds) {
    SCOPED_TRACE("seed " + std::to_string(seed));
    // The whole-run block: each genotype's highest count and its count at the end.
    Ran counts = quorin("counts --genotypes --every 0 --format csv '" + rd(seed) + "'");
    ASSERT_EQ(counts.status, 0);
    auto rows = csv_rows(counts.output);
    std::map<std::string, std::pair<std::string, long>> whole;  // class: max, end
    for (std::size_t k = 1; k < rows.size(); ++k) {
      whole[rows[k][column(rows[0], "taxon")]] = {rows[k][column(rows[0], "count_max")],
                                                  std::stol(rows[k][column(rows[0], "count_end")])};
    }
    Ran alife = quorin("phylogeny --run '" + rd(seed) + "' '" + gb(seed) + "'");
    ASSERT_EQ(alife.status, 0);
    rows = csv_rows(alife.output);
    const std::size_t name = column(rows[0], "genotype"), peak = column(rows[0], "peak"),
                      gone = column(rows[0], "destruction_time");
    int seen = 0;
    for (std::size_t k = 1; k < rows.size(); ++k) {
      auto it = whole.find(rows[k][name]);
      // A genotype of the tree that the replay never counted must show a peak of 0.
      if (it == whole.end()) {
        EXPECT_EQ(rows[k][peak], "0") << rows[k][name];
        continue;
      }
      ++seen;
      EXPECT_EQ(rows[k][peak], it->second.first) << rows[k][name];
      // The destruction time is empty exactly when some are still alive at the end.
      EXPECT_EQ(rows[k][gone].empty(), it->second.second > 0) << rows[k][name];
    }
    EXPECT_GT(seen, 10);

    // The dominant genotype at 10 million instructions is the first
    // window's largest at its end (ties: smaller size, then lower label).
    counts = quorin("counts --genotypes --every 10 --format csv '" + rd(seed) + "'");
    rows = csv_rows(counts.output);
    // Starts below any real count, so the first row always replaces it.
    std::tuple<long, int, std::string> best{-1, 0, ""};
    // Stops at the first row whose first cell differs from that of row 1, which keeps the search
    // inside the first window.
    for (std::size_t k = 1; k < rows.size() && rows[k][0] == rows[1][0]; ++k) {
      const long end = std::stol(rows[k][column(rows[0], "count_end")]);
      const int size = std::stoi(rows[k][column(rows[0], "genome_size")]);
      const std::string& label = rows[k][column(rows[0], "label")];
      // std::tie compares size first and label second, so with equal counts 0045aab beats 0080aaa,
      // and 0045aaa beats 0045aab.
      if (end > std::get<0>(best) ||
          (end == std::get<0>(best) &&
           std::tie(size, label) < std::tie(std::get<1>(best), std::get<2>(best)))) {
        best = {end, size, label};
      }
    }
    Ran line = quorin("lineage --format csv --dominant --at 10 --run '" + rd(seed) + "' '" +
                      gb(seed) + "'");
    ASSERT_EQ(line.status, 0);
    // Row 1 of a lineage is the genotype the line starts from, here the one picked by --dominant
    // --at 10.
    EXPECT_EQ(csv_rows(line.output)[1][0], name_of(std::get<1>(best), std::get<2>(best)));
  }
}

TEST_F(HistoryDemo, LineageStepsAreOptimalAlignmentsOfTheSavedGenomes) {
  for (int seed : kSeeds) {
    SCOPED_TRACE("seed " + std::to_string(seed));
    const std::map<std::string, RawRecord> raw = raw_genebank(gb(seed));
    // The dominant genotype's line, and the line of every genotype of
    // another size than its parent's (the parasites and their hosts).
    std::vector<std::string> starts{"--dominant --run '" + rd(seed) + "'"};
    for (const auto& [genotype, r] : raw) {
      // The first four characters are the size, so 0045aaa with parent 0080aaa is taken and
      // 0080aab with parent 0080aaa is not.
      if (!r.parent.empty() && r.parent.substr(0, 4) != genotype.substr(0, 4)) {
        starts.push_back(genotype);
      }
    }
    ASSERT_GT(starts.size(), 1u);
    for (const std::string& start : starts) {
      Ran line = quorin("lineage --format csv '" + gb(seed) + "' " + start);
      ASSERT_EQ(line.status, 0) << start;
      auto rows = csv_rows(line.output);
      ASSERT_GE(rows.size(), 2u);
      const auto& h = rows[0];
      const std::size_t g = column(h, "genotype"), p = column(h, "parent"),
                        sub = column(h, "substitutions"), ins = column(h, "insertions"),
                        del = column(h, "deletions"), size = column(h, "size_change");
      for (std::size_t k = 1; k < rows.size(); ++k) {
        const auto& row = rows[k];
        if (k + 1 < rows.size()) {
          EXPECT_EQ(rows[k + 1][g], row[p]);  // each step's parent is the next row
        }
        // Without a saved parent there is no genome to align with, so this row must be the last
        // one and its edit counts are not looked at.
        if (row[p].empty() || raw.count(row[p]) == 0) {
          EXPECT_EQ(k + 1, rows.size()) << "the line ends at a root or an unsaved parent";
          continue;
        }
        const auto& child = raw.at(row[g]).genome;
        const auto& parent = raw.at(row[p]).genome;
        // Several alignments can be equally short, so the test fixes only the sum of the three
        // counts. An alignment with one edit too many fails, while any optimal one passes.
        EXPECT_EQ(std::stoi(row[sub]) + std::stoi(row[ins]) + std::stoi(row[del]),
                  testing_support::plain_edit_distance(parent, child))
            << row[g];
        EXPECT_EQ(std::stoi(row[size]),
                  static_cast<int>(child.size()) - static_cast<int>(parent.size()));
      }
    }
  }
}

TEST_F(HistoryDemo, ThePairViewNamesEveryMutationByMnemonic) {
  const std::map<std::string, RawRecord> raw = raw_genebank(gb(2));
  Ran table = quorin("lineage --format csv '" + gb(2) + "' --dominant --run '" + rd(2) + "'");
  Ran pair = quorin("lineage --format pair '" + gb(2) + "' --dominant --run '" + rd(2) + "'");
  ASSERT_EQ(pair.status, 0);
  auto rows = csv_rows(table.output);
  int distance = 0;
  for (std::size_t k = 1; k < rows.size(); ++k) {
    for (const char* c : {"substitutions", "insertions", "deletions"}) {
      const std::string& cell = rows[k][column(rows[0], c)];
      // The edit cells are empty in the row where the line ends, and std::stoi would throw on
      // them.
      distance += cell.empty() ? 0 : std::stoi(cell);
    }
  }
  int named = 0;
  std::istringstream in(pair.output);
  for (std::string l; std::getline(in, l);) {
    // rfind with position 0 matches only at the start of the line; each line that names a mutation
    // adds 1. The total must equal the edits summed from the table of the same lineage.
    named += l.rfind("  substitution at ", 0) == 0 || l.rfind("  insertion at ", 0) == 0 ||
             l.rfind("  deletion at ", 0) == 0;
  }
  EXPECT_EQ(named, distance);
  EXPECT_NE(pair.output.find("the root of its tree"), std::string::npos);
}

// Damaged genebanks, built byte by byte.
using genome_test::Bank;
using genome_test::Entry;

// A record with a fixed genome of four instructions, for a bank of size 4. The origin is given in
// millions, so 2 is printed as 2000000, and psize 0 makes a root whatever the parent label says.
Entry entry(const char* label, const char* parent, int psize, int origin) {
  Entry e;
  e.label = label;
  e.parent = parent;
  e.psize = static_cast<std::int16_t>(psize);
  e.origin_m = origin;
  e.origin_i = 0;
  e.genome = {1, 2, 3, 4};
  return e;
}

TEST(HistoryBadInput, RefusalsSayWhyAndWriteNothing) {
  struct Case {
    const char* what;
    std::vector<std::pair<std::string, Bank>> files;
    std::string command;  // GB for the genebank, OUT for the output
    std::string message;  // after "quorin COMMAND: "; GB replaced
    // 1 is for input that cannot be used; the case with a wrong combination of options sets 2.
    int status = 1;
  };
  Bank cut{4, {entry("aaa", "aaa", 0, 0), entry("aab", "aaa", 4, 1)}};
  // Keeps the header, both records and 5 bytes more. One genome slot of size 4 takes 8 bytes, so
  // not even the first is complete and the message says the file holds 0.
  cut.cut_to = 14 + 67 * 2 + 5;
  Bank past{4, {entry("aaa", "aaa", 0, 0)}};
  // The header claims three genotypes while one is written, hence "counts 3" and "holds 1" in the
  // message.
  past.n = 3;
  const Bank good{4, {entry("aaa", "aaa", 0, 0), entry("aab", "aaa", 4, 1)}};
  const std::vector<Case> cases{
      {"no genebank file",
       {},
       "genotypes GB",
       "quorin genotypes: no genebank file (NNNN.gen) in GB"},
      {"a file cut short",
       {{"0004.gen", cut}},
       "phylogeny GB",
       "quorin phylogeny: 0004.gen is cut short: its header counts 2 genotypes, the file holds 0"},
      {"n past the end",
       {{"0004.gen", good}, {"0005.gen", past}},
       "genotypes GB",
       "quorin genotypes: 0005.gen is cut short: its header counts 3 genotypes, the file holds 1"},
      {"a genotype not in its file",
       {{"0004.gen", good}},
       "lineage GB 0004zzz",
       "quorin lineage: genotype 0004zzz is not in GB/0004.gen"},
      {"no file of its size",
       {{"0004.gen", good}},
       "lineage GB 45aaa",
       "quorin lineage: genotype 0045aaa is not in GB/0045.gen"},
      {"not a genotype's name",
       {{"0004.gen", good}},
       "lineage GB 4AAA",
       "quorin lineage: 4AAA is not a genotype: four digits and three letters, as 0045aaa"},
      {"an output over a genebank file",
       {{"0004.gen", good}},
       "genotypes --output GB/0004.gen GB",
       "quorin genotypes: --output GB/0004.gen is a file of the run"},
      {"a run without break files",
       {{"0004.gen", good}},
       "phylogeny --run GB GB",
       "quorin phylogeny: input file not found: GB/break.1"},
      {"--dominant without a run",
       {{"0004.gen", good}},
       "lineage --dominant GB",
       "quorin lineage: --dominant needs --run",
       2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ScratchDir dir;
    for (const auto& [name, bank] : c.files) {
      genome_test::write_bank(dir.path(name), bank);
    }
    const std::string before = c.files.empty() ? "" : read_file(dir.path(c.files[0].first));
    auto fill = [&](std::string s) {
      // Searches from the start again after each replacement, so it ends only because the scratch
      // path itself never contains GB.
      for (std::size_t at; (at = s.find("GB")) != std::string::npos;) {
        s.replace(at, 2, dir.path());
      }
      return s;
    };
    // Each command runs twice: first to standard output, which must stay empty, then with an
    // output file, which must not come into being.
    Ran to_stdout = run_shell("'" QUORIN_BINARY "' " + fill(c.command) + " 2>/dev/null");
    EXPECT_EQ(to_stdout.status, c.status);
    EXPECT_EQ(to_stdout.output, "");
    // A command that already names an output must not get a second --output, since its own is what
    // the case is about.
    const bool names_output = c.command.find("--output") != std::string::npos;
    Ran with_file = quorin(
        fill(c.command) + (names_output ? "" : " --output '" + dir.path("out.tsv") + "'"), true);
    EXPECT_EQ(with_file.status, c.status);
    // Only the first line of the output is compared, so further lines after the message are
    // allowed.
    EXPECT_EQ(with_file.output.substr(0, with_file.output.find('\n')), fill(c.message));
    EXPECT_FALSE(std::filesystem::exists(dir.path("out.tsv")));
    if (!c.files.empty()) {
      // The genebank file must keep its bytes, which matters most where --output names that very
      // file.
      EXPECT_EQ(read_file(dir.path(c.files[0].first)), before);
    }
  }
}

TEST(HistoryBadInput, CyclesDuplicatesAndOlderChildrenAreMendedWithAWarning) {
  ScratchDir dir;
  // 0004aab and 0004aac are each other's parents; 0004aad is older than
  // its parent 0004aae; 0004aaf is there twice.
  genome_test::write_bank(
      dir.path("0004.gen"),
      Bank{4,
           {entry("aab", "aac", 4, 2), entry("aac", "aab", 4, 3), entry("aae", "aaa", 0, 9),
            entry("aad", "aae", 4, 5), entry("aaf", "aaa", 0, 1), entry("aaf", "aab", 4, 7)}});
  Ran warned = run_shell("'" QUORIN_BINARY "' phylogeny --format newick '" + dir.path() + "' 2>'" +
                         dir.path("err") + "'");
  EXPECT_EQ(warned.status, 0);
  EXPECT_EQ(read_file(dir.path("err")),
            "quorin phylogeny: warning: 0004.gen holds 0004aaf twice: the first record counts\n"
            "quorin phylogeny: warning: parent links form a cycle: the link from 0004aab to its "
            "parent 0004aac is dropped, 0004aab becomes a root\n"
            "quorin phylogeny: warning: 0004aad originated before its parent 0004aae: its branch "
            "has length 0\n");
  // One tree per line. 0004aaf is a root because its first record has parent size 0. 0004aac is 3
  // - 2 = 1 million younger than 0004aab, while 0004aad, at 5 against its parent's 9, gets 0 and
  // not -4.
  EXPECT_EQ(warned.output, "0004aaf;\n(0004aac:1)0004aab;\n(0004aad:0)0004aae;\n");

  // The line of 0004aac ends at the mended root; the table names no parent there.
  Ran line = quorin("lineage --format csv '" + dir.path() + "' 0004aac");
  // Both genomes are the same four instructions, so the step from 0004aab to 0004aac shows no
  // edits. The row of the mended root leaves even its size change empty, as it no longer has a
  // parent to compare with.
  EXPECT_EQ(line.output,
            "genotype,parent,origin_time,size_change,substitutions,insertions,deletions\n"
            "0004aac,0004aab,3000000,0,0,0,0\n"
            "0004aab,,2000000,,,,\n");
}

TEST(HistoryBadInput, ALineEndsAtAParentThatIsNotSavedAndSaysSo) {
  ScratchDir dir;
  Entry child = entry("aab", "aaa", 4, 6);
  // The bank's size is 4, so only 1 2 9 4 is compared with the parent's 1 2 3 4: one substitution,
  // and the trailing 5 changes neither the size nor the edit counts.
  child.genome = {1, 2, 9, 4, 5};
  genome_test::write_bank(dir.path("0004.gen"), Bank{4, {entry("aaa", "zzz", 5, 2), child}});
  Ran line = run_shell("'" QUORIN_BINARY "' lineage --format csv '" + dir.path() + "' 0004aab 2>'" +
                       dir.path("err") + "'");
  // An unsaved parent is an ordinary end of a line: it is reported on standard error, and the
  // command still succeeds.
  EXPECT_EQ(line.status, 0);
  EXPECT_EQ(read_file(dir.path("err")),
            "quorin lineage: the line ends at 0004aaa: its parent 0005zzz is not saved\n");
  // The size change of the last row is -1, from 5 in the parent's name to 4, and needs no saved
  // genome. The edit counts do need one and stay empty.
  EXPECT_EQ(line.output,
            "genotype,parent,origin_time,size_change,substitutions,insertions,deletions\n"
            "0004aab,0004aaa,6000000,0,1,0,0\n"
            "0004aaa,0005zzz,2000000,-1,,,\n");
}

}  // namespace
