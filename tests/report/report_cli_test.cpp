// quorin report through the real program on a demo run: the page's
// numbers against the commands that give them one by one (lineage, counts,
// phylogeny --metrics, the hashes of sha256sum), the sections that say what
// is missing (no genebank, no labels, no summary yet), and the bad inputs,
// each with its message and nothing written.
#include <gtest/gtest.h>

#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "report/percent_decoded.h"
#include "support/run_shell.h"
#include "support/scratch_dir.h"
#include "support/test_support.h"

namespace {

using testing_support::Ran;
using testing_support::read_file;
using testing_support::run_shell;
using testing_support::ScratchDir;

// The arguments pass through a shell, so callers quote paths themselves. By default stderr is
// dropped, which leaves clean stdout to parse as CSV; err merges stderr into the output for tests
// that check messages.
Ran quorin(const std::string& args, bool err = false) {
  return run_shell("'" QUORIN_BINARY "' " + args + (err ? " 2>&1" : " 2>/dev/null"));
}

// One demo run for the whole suite.
class Report : public testing::Test {
 protected:
  // The tests share this one run and genebank, so a test that needs other contents builds or
  // copies its own in a ScratchDir. A failed demo leaves rd_ and gb_ empty, as ASSERT_EQ returns
  // from here.
  static void SetUpTestSuite() {
    scratch_ = new ScratchDir;
    ASSERT_EQ(quorin("demo --quiet " + scratch_->path("demo")).status, 0);
    rd_ = scratch_->path("demo/ovrana/rd");
    gb_ = scratch_->path("demo/ovrana/gb");
  }
  static void TearDownTestSuite() {
    delete scratch_;
    scratch_ = nullptr;
  }
  // Static because gtest fills them before any fixture object exists.
  static ScratchDir* scratch_;
  static std::string rd_;
  static std::string gb_;
};
ScratchDir* Report::scratch_ = nullptr;
std::string Report::rd_;
std::string Report::gb_;

using report_test::percent_decoded;

// The CSV a table of the page downloads, as lines.
std::vector<std::string> page_csv(const std::string& page, const std::string& table) {
  // The quote before the table's name makes the match exact: "genotypes" can't match inside a
  // longer name that merely ends in it.
  const std::string mark = "download=\"" + table + ".csv\" href=\"data:text/csv;charset=utf-8,";
  std::size_t at = page.find(mark);
  EXPECT_NE(at, std::string::npos) << table;
  // ASSERT macros need a void function, so the failure is recorded above and an empty list
  // returned. Callers check the size, or use at(), before they index.
  if (at == std::string::npos) {
    return {};
  }
  at += mark.size();
  // The link is cut at its closing quote before it is decoded; a quote within the data would still
  // be %22 here and can't end it early.
  std::istringstream in(percent_decoded(page.substr(at, page.find('"', at) - at)));
  std::vector<std::string> lines;
  for (std::string line; std::getline(in, line);) {
    lines.push_back(line);
  }
  return lines;
}

// Splits at every comma and knows nothing of CSV quoting. An empty field in the middle is kept,
// but one at the end is lost: "a,,b" gives three fields, "a," gives one.
std::vector<std::string> fields(const std::string& line) {
  std::vector<std::string> out;
  std::stringstream s(line);
  for (std::string f; std::getline(s, f, ',');) {
    out.push_back(f);
  }
  return out;
}

// The text of a section, from its heading to the next section.
std::string section(const std::string& page, const std::string& id) {
  // A missing section gives "" after a recorded failure, so a caller's check that something is
  // absent can't hide that the section itself is gone.
  std::size_t at = page.find("<section id=\"" + id + "\">");
  EXPECT_NE(at, std::string::npos) << id;
  return at == std::string::npos ? "" : page.substr(at, page.find("</section>", at) - at);
}

TEST_F(Report, NumbersAreThoseOfTheCommandsThatGiveThem) {
  const std::string out = scratch_->path("full.html");
  // With stderr merged in, the empty output expected below means that --quiet silences both
  // streams.
  Ran made =
      quorin("report --quiet --genebank '" + gb_ + "' --output '" + out + "' '" + rd_ + "'", true);
  ASSERT_EQ(made.status, 0) << made.output;
  EXPECT_EQ(made.output, "");
  const std::string page = read_file(out);

  // The line of descent: the lineage command's steps, mutation counts and all.
  Ran lineage = quorin("lineage --dominant --run '" + rd_ + "' --format csv '" + gb_ + "'");
  ASSERT_EQ(lineage.status, 0);
  std::istringstream expected(lineage.output);
  std::vector<std::string> steps = page_csv(page, "lineage-steps");
  ASSERT_GT(steps.size(), 2u);
  std::string line;
  std::getline(expected, line);  // header
  // Row 0 of the page is its header, so i starts at 1 to pair each row of the command with the
  // same step of the page.
  for (std::size_t i = 1; std::getline(expected, line); ++i) {
    ASSERT_LT(i, steps.size());
    std::vector<std::string> want =
        fields(line);  // genotype, parent, origin_time, size_change, s, i, d
    std::vector<std::string> got = fields(steps[i]);
    ASSERT_GE(got.size(), 8u) << steps[i];
    EXPECT_EQ(got[1], want[0]) << steps[i];
    EXPECT_EQ(got[2], want[1]) << steps[i];
    // The page has one more column in front, so its fields 4 to 7 stand against the command's 3 to
    // 6: size change, s, i and d. The command's origin time is not compared.
    EXPECT_EQ(std::vector<std::string>(got.begin() + 4, got.begin() + 8),
              std::vector<std::string>(want.begin() + 3, want.begin() + 7))
        << steps[i];
  }

  // Each step's mutations, named as the pair view of the lineage names them.
  Ran pair = quorin("lineage --dominant --run '" + rd_ + "' --format pair '" + gb_ + "'");
  ASSERT_EQ(pair.status, 0);
  int named = 0;
  for (std::size_t i = 1; i < steps.size(); ++i) {
    // The mutations are the last field, separated by "; " rather than commas, so everything after
    // the last comma is the whole list.
    std::string mutations = steps[i].substr(steps[i].rfind(',') + 1);
    // Walks the list: for "x; y" the first pass takes x and moves at to 3, the second finds no
    // separator, takes the rest and ends the loop by setting at to npos. An empty list or "root"
    // has nothing to look up.
    for (std::size_t at = 0;
         !mutations.empty() && mutations != "root" && at != std::string::npos;) {
      std::size_t end = mutations.find("; ", at);
      std::string m = mutations.substr(at, end == std::string::npos ? end : end - at);
      // The newlines and the indent make this a match of a whole line, so a name that is only the
      // start of a longer one doesn't count.
      EXPECT_NE(pair.output.find("\n  " + m + "\n"), std::string::npos) << m;
      ++named;
      at = end == std::string::npos ? end : end + 2;
    }
  }
  // Without this the loop would also pass if no step named a mutation.
  EXPECT_GT(named, 0);

  // The genotype with the highest peak: the highest count counts gives it.
  std::vector<std::string> genotypes = page_csv(page, "genotypes");
  ASSERT_GT(genotypes.size(), 30u);
  EXPECT_EQ(
      genotypes[0],
      "genotype,peak,peak_time_millions,births,extinctions,alive_at_end,origin_time_millions,parent,max_prop_pop");
  std::vector<std::string> top = fields(genotypes[1]);
  Ran counts = quorin("counts --genotypes --every 0 --format csv '" + rd_ + "'");
  ASSERT_EQ(counts.status, 0);
  std::istringstream rows(counts.output);
  std::getline(rows, line);
  std::getline(rows, line);  // the first row: the highest count of the whole run
  std::vector<std::string> first = fields(line);
  // The commas on both sides keep a peak of 12 from matching within 112.
  EXPECT_NE(line.find("," + top[1] + ","), std::string::npos) << line << " vs " << genotypes[1];
  // Only what follows the first four characters of the name is looked for: of a name like 0080aaa,
  // that is aaa.
  EXPECT_NE(line.find(top[0].substr(4)), std::string::npos) << line << " vs " << genotypes[1];

  // The metrics at the end: the last row of phylogeny --metrics.
  Ran metrics = quorin("phylogeny --run '" + rd_ + "' --metrics --format csv '" + gb_ + "'");
  ASSERT_EQ(metrics.status, 0);
  // The search for a newline starts at the last character but one, to pass over the newline that
  // ends the output. For "h\n1\n" it starts at index 2, finds the newline at 1 and takes the row
  // from 2. The final newline stays in the row's last field, where std::stod ignores it.
  std::vector<std::string> last =
      fields(metrics.output.substr(metrics.output.rfind('\n', metrics.output.size() - 2) + 1));
  // at() throws if the table has no row, where [] would read past the end.
  std::vector<std::string> at_end = fields(page_csv(page, "metrics-at-end").at(1));
  ASSERT_GE(last.size(), 7u);
  ASSERT_GE(at_end.size(), 4u);
  EXPECT_EQ(at_end[0], "saved and alive at the end");
  EXPECT_EQ(at_end[1], last[4]) << "taxa";
  EXPECT_EQ(at_end[2], last[5]) << "pd";
  // Compared as numbers, since the two texts may round differently; taxa and pd must match as
  // text.
  EXPECT_NEAR(std::stod(at_end[3]), std::stod(last[6]), 1e-6) << "mpd";

  // Each input with the hash sha256sum gives.
  Ran sums = run_shell("cd '" + scratch_->path() + "' && sha256sum demo/ovrana/rd/break.1 " +
                       "demo/ovrana/gb/opcode.map");
  std::istringstream sum_lines(sums.output);
  for (std::string sum; std::getline(sum_lines, sum);) {
    // A line of sha256sum is 64 hex digits, two separator characters, then the name from index 66.
    std::string hash = sum.substr(0, 64);
    std::string file = sum.substr(66);
    // Path, size and hash are matched as neighbouring cells, which ties both values to the right
    // file.
    EXPECT_NE(page.find(scratch_->path() + "/" + file + "</td><td class=\"n\">" +
                        std::to_string(std::filesystem::file_size(scratch_->path(file))) +
                        "</td><td>" + hash + "</td>"),
              std::string::npos)
        << file;
  }
  // Every figure drawn, its text kept as text, its classes linked.
  for (const char* id : {"abundance", "muller", "diversity", "phylogeny", "trace"}) {
    std::string s = section(page, id);
    EXPECT_NE(s.find("<svg"), std::string::npos) << id;
    EXPECT_NE(s.find("<text"), std::string::npos) << id;
  }
  EXPECT_NE(section(page, "muller").find("<a href=\"#genotypes-" + top[0] + "\">"),
            std::string::npos);
  EXPECT_NE(section(page, "abundance").find(">" + top[0] + "</text></a>"), std::string::npos)
      << "the legend's name links too";
  // The figures share one HTML document, where ids must be unique: two figures with the same clip1
  // would clash, so each id carries its figure's name in front.
  EXPECT_EQ(page.find("id=\"clip1\""), std::string::npos) << "cairo's ids are the figure's own";
  EXPECT_NE(page.find("id=\"muller-clip1\""), std::string::npos);
}

// A missing genebank is no error: the report still exits with 0, and the sections that need only
// the run keep their figures.
TEST_F(Report, WithoutGenebankTheSectionsThatNeedItSaySo) {
  const std::string out = scratch_->path("bare.html");
  ASSERT_EQ(quorin("report --output '" + out + "' '" + rd_ + "'").status, 0);
  const std::string page = read_file(out);
  for (const char* id : {"muller", "phylogeny", "lineage", "metrics"}) {
    EXPECT_NE(section(page, id).find("No genebank"), std::string::npos) << id;
    EXPECT_EQ(section(page, id).find("<svg"), std::string::npos) << id;
  }
  for (const char* id : {"abundance", "diversity", "trace"}) {
    EXPECT_NE(section(page, id).find("<svg"), std::string::npos) << id;
  }
  EXPECT_NE(section(page, "top-genotypes").find("<tr id=\"genotypes-"), std::string::npos);
}

TEST_F(Report, AGenebankWithoutItsOpcodeMapNamesNoMutation) {
  ScratchDir own;
  // Works on a copy because the shared genebank must keep its map for the other tests. Without the
  // recursive option, copy takes the files directly in the directory but no subdirectories.
  std::filesystem::copy(gb_, own.path("gb"));
  std::filesystem::remove(own.path("gb/opcode.map"));
  ASSERT_EQ(quorin("report --genebank '" + own.path("gb") + "' --output '" + own.path("r.html") +
                   "' '" + rd_ + "'")
                .status,
            0);
  const std::string page = read_file(own.path("r.html"));
  std::vector<std::string> steps = page_csv(page, "lineage-steps");
  ASSERT_GT(steps.size(), 2u);
  // The comma before the text shows that the reason begins a field of its own, in place of the
  // mutation names.
  EXPECT_NE(steps[1].find(",not named: the genebank has no opcode map"), std::string::npos)
      << steps[1];
  EXPECT_EQ(page.find("gb/opcode.map"), std::string::npos) << "no hash of a file not read";
}

TEST_F(Report, ARunWithoutLabelsShowsItsSizeClasses) {
  ScratchDir own;
  std::filesystem::create_directory(own.path("rd"));
  // The first line has no fourth field, which turns labels off for the run. Times are hex deltas,
  // so the events fall at 0, 1, 6 and 9; the second line leaves its size out and keeps 80. That
  // makes two births and a death of size 80 and one birth of size 45.
  own.write("rd/break.1", "0 b 80\n1 b\n5 b 45\n3 d 80\n");
  Ran r = quorin("report --genebank '" + gb_ + "' --output '" + own.path("r.html") + "' '" +
                     own.path("rd") + "'",
                 true);
  ASSERT_EQ(r.status, 0) << r.output;
  const std::string page = read_file(own.path("r.html"));
  EXPECT_NE(
      section(page, "run").find("<dt>genotypes seen</dt><dd>none: the events carry no labels"),
      std::string::npos);
  // A size class is written as the size padded to four digits, with dashes where the label would
  // be.
  EXPECT_NE(section(page, "abundance").find(">0080---</text>"), std::string::npos);
  EXPECT_NE(section(page, "trace").find("population of 0045---"), std::string::npos);
  for (const char* id : {"muller", "lineage"}) {
    EXPECT_NE(section(page, id).find("carry no labels"), std::string::npos) << id;
  }
  EXPECT_NE(section(page, "phylogeny").find("<svg"), std::string::npos) << "the genebank's tree";
  EXPECT_EQ(section(page, "abundance").find("<a href="), std::string::npos)
      << "a size class has no row to lead to";
}

TEST_F(Report, SaysWhichCommandMakesTheSummary) {
  ScratchDir own;
  // Needs a run of its own: run-info below adds the summary, which would change the shared run for
  // other tests. The first report must come before it, to show the page without one.
  ASSERT_EQ(quorin("demo --quiet --events 20000 " + own.path("d")).status, 0);
  const std::string rd = own.path("d/ovrana/rd");
  ASSERT_EQ(quorin("report --output '" + own.path("a.html") + "' '" + rd + "'").status, 0);
  EXPECT_NE(read_file(own.path("a.html")).find("none yet: <code>quorin run-info " + rd + "</code>"),
            std::string::npos);
  ASSERT_EQ(quorin("run-info --quiet '" + rd + "'").status, 0);
  ASSERT_EQ(quorin("report --output '" + own.path("b.html") + "' '" + rd + "'").status, 0);
  EXPECT_NE(read_file(own.path("b.html")).find("<dt>run summary</dt><dd>run_info</dd>"),
            std::string::npos);
}

TEST_F(Report, BadInputIsRefusedWithNothingWritten) {
  ScratchDir own;
  const std::string out = own.path("r.html");
  // Status 1 stands for input or output that can't be used, 2 for a command line without its
  // required option. Where the message is just "quorin report: ", only the prefix is checked.
  struct Case {
    std::string args;
    int status;
    std::string message;
  } cases[] = {
      {"report --output '" + own.path("no/such/dir/r.html") + "' '" + rd_ + "'", 1,
       "quorin report: cannot write " + own.path("no/such/dir/r.html")},
      {"report --output '" + out + "' '" + own.path("nowhere") + "'", 1, "quorin report: "},
      {"report --genebank '" + own.path() + "' --output '" + out + "' '" + rd_ + "'", 1,
       "quorin report: "},
      {"report --output '" + rd_ + "/break.2' '" + rd_ + "'", 1, "is a file of the run"},
      {"report '" + rd_ + "'", 2, "--output FILE.html is required"},
  };
  // Kept because one case names this file as its output; own.entries() can't see a change there,
  // so the contents are compared after the loop.
  const std::string break2 = read_file(rd_ + "/break.2");
  for (const Case& c : cases) {
    Ran r = quorin(c.args, true);
    EXPECT_EQ(r.status, c.status) << c.args << "\n" << r.output;
    EXPECT_NE(r.output.find(c.message), std::string::npos) << c.args << "\n" << r.output;
    // Checked after each case, so the failure names the arguments that left something behind. It
    // also covers the directory no/such/dir, which must not be created.
    EXPECT_EQ(own.entries(), 0) << c.args;
  }
  EXPECT_EQ(read_file(rd_ + "/break.2"), break2);
}

}  // namespace
