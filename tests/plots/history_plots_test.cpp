// The Muller and phylogeny figures on a demo run, through `quorin plot`:
// every band's height is the share `quorin counts --genotypes` gives its
// genotype and all its descendants, the figures are written in each format
// with their names, and bad input is refused with nothing written.
#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "cli/subcommands.h"
#include "history/genotype_table.h"
#include "history/phylogeny.h"
#include "support/figure_files.h"
#include "support/scratch_dir.h"
#include "support/test_support.h"

namespace plots {
namespace {

using testing_support::read_file;
using testing_support::ScratchDir;

// Runs the demo, counts and plot subcommands inside the test process and judges them by exit
// status, stderr and the files they leave. The suite fixture makes one demo directory that its
// tests share as input, while outputs go to a scratch directory that is new for each test. Band
// heights are checked by a second route: the counts table gives the living per genotype, the
// genebank gives the tree, and a walk over the tree sums what a band should hold. Figures are read
// back through the texts of their SVG form, and refusals must leave the scratch directory empty.
struct Outcome {
  int status = 0;
  std::string err;
};

// The arguments are taken by value because argv needs pointers to writable characters; they point
// into this copy, which lives until the command has returned.
Outcome run(int (*command)(int, char**), std::vector<std::string> args) {
  std::vector<char*> argv;
  for (std::string& a : args) {
    argv.push_back(a.data());
  }
  // A main function may count on argv[argc] being null. The count passed below comes from args, so
  // the null is not counted.
  argv.push_back(nullptr);
  testing::internal::CaptureStderr();
  Outcome o;
  o.status = command(static_cast<int>(args.size()), argv.data());
  // Fetching the text also ends the capture, which has to happen before the next call can start
  // one.
  o.err = testing::internal::GetCapturedStderr();
  return o;
}

// Splits on tabs alone, with no quoting, and drops the header, so callers address cells by column
// number.
std::vector<std::vector<std::string>> tsv_rows(const std::string& tsv) {
  std::vector<std::vector<std::string>> rows;
  std::istringstream in(tsv);
  std::string line;
  std::getline(in, line);  // the column names
  while (std::getline(in, line)) {
    std::vector<std::string> f;
    std::stringstream cells(line);
    for (std::string cell; std::getline(cells, cell, '\t');) {
      f.push_back(cell);
    }
    // getline yields no cell after a final tab: "a", tab, "b", tab would give two cells, not
    // three. The empty last cell is put back so that a row keeps its full width.
    if (!line.empty() && line.back() == '\t') {
      f.emplace_back();
    }
    rows.push_back(f);
  }
  return rows;
}

// Matches a whole text, not a part of one.
bool has(const std::vector<std::string>& texts, const std::string& text) {
  return std::find(texts.begin(), texts.end(), text) != texts.end();
}

// The demo is shared because making it means a whole run. Tests must treat it as read-only, or
// they would change the input of those that follow.
class HistoryPlots : public testing::Test {
 protected:
  static void SetUpTestSuite() {
    demo_ = new ScratchDir;
    Outcome o = run(cli::demo_main, {"demo", demo_->path()});
    ASSERT_EQ(o.status, 0) << o.err;
  }
  static void TearDownTestSuite() {
    delete demo_;
    demo_ = nullptr;
  }
  static std::string rd() { return demo_->path() + "/ovrana/rd"; }
  static std::string gb() { return demo_->path() + "/ovrana/gb"; }
  std::string out(const std::string& name) const { return scratch_.path(name); }

  static ScratchDir* demo_;
  // A new fixture object is built for each test, so this directory starts empty, which the check
  // for nothing written relies on.
  ScratchDir scratch_;
};
ScratchDir* HistoryPlots::demo_ = nullptr;

// The expected height is worked out without the layout code: the counts of a genotype and its
// descendants in the tree, over the living total of the same window.
TEST_F(HistoryPlots, EachMullerBandIsTheShareOfItsGenotypeAndItsDescendants) {
  // A second run with another seed, so that the sums are checked on a different history too.
  ScratchDir other_seed;
  ASSERT_EQ(run(cli::demo_main, {"demo", other_seed.path(), "--seed", "5", "--quiet"}).status, 0);
  struct Case {
    std::string dir;  // holds ovrana/rd and ovrana/gb
    const char* min_share;
  } cases[] = {{demo_->path(), "0.01"},
               {demo_->path(), "0.1"},
               {demo_->path(), "0"},
               {other_seed.path(), "0.01"}};
  for (const Case& c : cases) {
    const std::string rd = c.dir + "/ovrana/rd";
    const std::string gb = c.dir + "/ovrana/gb";
    const char* min_share = c.min_share;
    SCOPED_TRACE(testing::Message() << c.dir << " --min-share " << min_share);
    history::GenotypeTable table;
    std::string error;
    ASSERT_TRUE(history::read_genotype_table(gb, false, table, error)) << error;
    history::Phylogeny tree = history::build_phylogeny(table);
    // Counts and plot take the same --every, so that their windows line up; the matching by
    // position below depends on it.
    Outcome o = run(cli::counts_main,
                    {"counts", "--genotypes", "--every", "20", "--output", out("counts.tsv"), rd});
    ASSERT_EQ(o.status, 0) << o.err;
    o = run(cli::plot_main, {"plot", "muller", "--genebank", gb, "--every", "20", "--min-share",
                             min_share, "--data", out("bands.tsv"), "--output", out("m.png"), rd});
    ASSERT_EQ(o.status, 0) << o.err;
    // The counts at each window's end, the whole run left out.
    std::vector<std::map<std::string, double>> ends;
    std::string last_window;
    for (const auto& r : tsv_rows(read_file(out("counts.tsv")))) {
      if (r[1] == "true") {  // whole_run
        continue;
      }
      // The rows of a window stand together, so a change in the window column starts the next map.
      if (r[0] != last_window) {
        ends.emplace_back();
        last_window = r[0];
      }
      ends.back()[r[6]] = std::stod(r[11]);  // taxon, count_end
    }
    ASSERT_GT(ends.size(), 10u);
    // Point 0 is the first window's start; point k the end of window k - 1.
    std::map<std::string, int> point_of;
    std::set<std::string> drawn;
    int checked = 0;
    for (const auto& r : tsv_rows(read_file(out("bands.tsv")))) {
      ASSERT_EQ(r.size(), 6u);
      // The size is taken before the insertion, so the first time seen becomes point 0, the next
      // point 1, and a time seen again keeps its number. This needs the rows in order of time.
      point_of.try_emplace(r[0], static_cast<int>(point_of.size()));
      int point = point_of[r[0]];
      // Point 0 comes before the first window's end and has no counts to compare with, and the
      // band "other" is no node of the tree.
      if (point == 0 || r[1] == "other") {
        continue;
      }
      const std::map<std::string, double>& counts = ends[static_cast<std::size_t>(point - 1)];
      double living = 0;
      for (const auto& [name, count] : counts) {
        living += count;
      }
      // The genotype and every descendant, drawn or merged into it.
      double held = 0;
      // Walks down from the band's own node with an explicit stack. A negative index would mean
      // that the band's name is missing from the tree.
      std::vector<int> stack = {tree.find(r[1])};
      ASSERT_GE(stack[0], 0) << r[1];
      while (!stack.empty()) {
        int v = stack.back();
        stack.pop_back();
        auto it = counts.find(tree.node(v).genotype);
        // A genotype without a row in this window adds nothing, though its descendants may still
        // be alive and are visited all the same.
        held += it != counts.end() ? it->second : 0;
        for (int child : tree.children(v)) {
          stack.push_back(child);
        }
      }
      // Columns 4 and 5 are the band's lower and upper edges. With 3 living in the subtree out of
      // 20, the difference must be 0.15.
      double height = std::stod(r[5]) - std::stod(r[4]);
      EXPECT_NEAR(height, living > 0 ? held / living : 0, 1e-9) << r[0] << " " << r[1];
      drawn.insert(r[1]);
      ++checked;
    }
    // There is one point more than there are windows, because the first window adds its start as
    // well as its end.
    EXPECT_EQ(point_of.size(), ends.size() + 1);
    EXPECT_GT(checked, 0);
    EXPECT_TRUE(drawn.count("0080aaa")) << "the ancestor holds the tree";
    if (std::string(min_share) == "0") {
      EXPECT_EQ(drawn.size(), static_cast<std::size_t>(tree.size()));  // every node, a band each
    }
  }
}

TEST_F(HistoryPlots, TheFiguresAreWrittenInEachFormatWithTheirNames) {
  for (const char* ext : {"png", "svg", "pdf"}) {
    SCOPED_TRACE(ext);
    std::string m = out(std::string("m.") + ext);
    std::string p = out(std::string("p.") + ext);
    Outcome o = run(cli::plot_main, {"plot", "muller", "--genebank", gb(), "--title", "bands",
                                     "--output", m, rd()});
    ASSERT_EQ(o.status, 0) << o.err;
    o = run(cli::plot_main, {"plot", "phylogeny", "--run", rd(), "--output", p, gb()});
    ASSERT_EQ(o.status, 0) << o.err;
    // A rough floor on the size, enough to tell a drawn figure from an empty file; what it holds
    // is checked on the SVG below.
    EXPECT_GT(read_file(m).size(), 1000u);
    EXPECT_GT(read_file(p).size(), 1000u);
  }
  std::vector<std::string> texts = svg_texts(read_file(out("m.svg")));
  EXPECT_EQ(texts.front(), "bands");
  // The legend below leaves the axis too short for its name: the short one.
  EXPECT_TRUE(has(texts, "share of the population") || has(texts, "share"));
  EXPECT_TRUE(has(texts, "not in the genebank"));
  EXPECT_TRUE(has(texts, "2 roots"));  // the ancestor, and a parent the genebank only names
  texts = svg_texts(read_file(out("p.svg")));
  for (const std::string& text : texts) {
    EXPECT_EQ(text.find(gb()), std::string::npos) << "no title by default: " << text;
  }
  EXPECT_TRUE(has(texts, "genome size"));
  EXPECT_TRUE(has(texts, "0080aaa"));
  EXPECT_TRUE(has(texts, "0045aaa"));
  bool marked = false;
  for (const std::string& t : texts) {
    // Finds a text that begins with these characters; the rest of the genotype's name depends on
    // the run.
    marked |= t.rfind("line of 00", 0) == 0;
  }
  EXPECT_TRUE(marked) << "the dominant line of descent is named";
  // Without the run the lines run to the last time the genebank names.
  Outcome o = run(cli::plot_main, {"plot", "phylogeny", "--output", out("q.svg"), gb()});
  ASSERT_EQ(o.status, 0) << o.err;
}

// Status 2 goes with a command line that is wrong in itself, status 1 with directories whose
// contents cannot be used.
TEST_F(HistoryPlots, BadInputIsRefusedWithNothingWritten) {
  ScratchDir empty;
  struct Case {
    std::vector<std::string> args;
    int status;
    std::string message;  // the start of stderr
  } cases[] = {
      {{"plot", "muller", "--output", out("x.png"), rd()},
       2,
       "quorin plot muller: --genebank GBDIR is required"},
      {{"plot", "muller", "--genebank", gb(), "--min-share", "2", "--output", out("x.png"), rd()},
       2,
       "quorin plot muller: --min-share takes a number from 0 to 1"},
      {{"plot", "muller", "--genebank", gb(), "--data", out("x.txt"), "--output", out("x.png"),
        rd()},
       2,
       "quorin plot muller: --data needs a file ending in .tsv, .csv or .json"},
      {{"plot", "muller", "--genebank", empty.path(), "--data", out("x.tsv"), "--output",
        out("x.png"), rd()},
       1,
       "quorin plot muller: no genebank file (NNNN.gen) in " + empty.path()},
      {{"plot", "muller", "--genebank", gb(), "--data", out("x.tsv"), "--output", out("x.png"),
        empty.path()},
       1,
       "quorin plot muller: "},
      {{"plot", "phylogeny", "--output", out("x.png"), empty.path()},
       1,
       "quorin plot phylogeny: no genebank file (NNNN.gen) in " + empty.path()},
      {{"plot", "phylogeny", "--run", empty.path(), "--output", out("x.png"), gb()},
       1,
       "quorin plot phylogeny: "},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.args[1] << " " << c.args[2] << " " << c.args[3]);
    Outcome o = run(cli::plot_main, c.args);
    EXPECT_EQ(o.status, c.status) << o.err;
    // The message is compared from its start, so a case may give just the command's name where the
    // rest is left open.
    EXPECT_EQ(o.err.rfind(c.message, 0), 0u) << o.err;
    // Covers the --data table as well as the figure: a refusal must come before either of them is
    // written.
    EXPECT_EQ(scratch_.entries(), 0);
  }
}

}  // namespace
}  // namespace plots
