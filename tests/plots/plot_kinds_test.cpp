// `quorin plot` on a small demo run, through the subcommand itself: what
// the figures hold (read back from SVG and PNG), and that every refusal is
// the matching batch command's message with nothing written.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "cli/subcommands.h"
#include "support/figure_files.h"
#include "support/scratch_dir.h"
#include "support/test_support.h"

namespace plots {
namespace {

namespace fs = std::filesystem;
using testing_support::read_file;
using testing_support::ScratchDir;

struct Outcome {
  int status = 0;
  std::string err;  // stderr
};

Outcome run(int (*command)(int, char**), std::vector<std::string> args) {
  std::vector<char*> argv;
  for (std::string& a : args) {
    argv.push_back(a.data());
  }
  argv.push_back(nullptr);
  testing::internal::CaptureStderr();
  Outcome o;
  o.status = command(static_cast<int>(args.size()), argv.data());
  o.err = testing::internal::GetCapturedStderr();
  return o;
}

// What follows "quorin COMMAND: " on the first line of a message.
std::string message(const std::string& err) {
  std::size_t colon = err.find(": ");
  std::size_t end = err.find('\n');
  return colon == std::string::npos ? err : err.substr(colon + 2, end - colon - 2);
}

bool has(const std::vector<std::string>& texts, const std::string& text) {
  return std::find(texts.begin(), texts.end(), text) != texts.end();
}

// One demo run for the whole suite: 20,000 events, 39 million instructions.
class PlotKinds : public testing::Test {
 protected:
  static void SetUpTestSuite() {
    demo_ = new ScratchDir;
    Outcome o = run(cli::demo_main, {"demo", demo_->path(), "--events", "20000"});
    ASSERT_EQ(o.status, 0) << o.err;
  }
  static void TearDownTestSuite() {
    delete demo_;
    demo_ = nullptr;
  }
  static std::string rd() { return demo_->path() + "/ovrana/rd"; }
  std::string out(const std::string& name) const { return scratch_.path(name); }
  bool nothing_written() const { return scratch_.entries() == 0; }

  static ScratchDir* demo_;
  ScratchDir scratch_;
};
ScratchDir* PlotKinds::demo_ = nullptr;

TEST_F(PlotKinds, DiversitySvgHoldsItsAxesAndTitle) {
  Outcome o = run(cli::plot_main, {"plot", "diversity", "--output", out("d.svg"), rd()});
  ASSERT_EQ(o.status, 0) << o.err;
  std::vector<std::string> texts = svg_texts(read_file(out("d.svg")));
  EXPECT_TRUE(has(texts, rd() + ": diversity"));
  EXPECT_TRUE(has(texts, "Time (millions of instructions)"));
  EXPECT_TRUE(has(texts, "GenoDiv (genotype diversity)"));
  EXPECT_TRUE(has(texts, "time (millions)"));  // the colour bar
  for (const char* tick : {"0", "10", "20", "30", "40"}) {
    EXPECT_TRUE(has(texts, tick)) << tick;
  }
}

TEST_F(PlotKinds, DiversityAgainstTimeHasAPanelPerVariable) {
  Outcome o = run(cli::plot_main, {"plot", "diversity", "--against-time", "--x", "NumCell",
                                   "--title", "two & more", "--output", out("d.svg"), rd()});
  ASSERT_EQ(o.status, 0) << o.err;
  std::vector<std::string> texts = svg_texts(read_file(out("d.svg")));
  EXPECT_TRUE(has(texts, "two & more"));
  EXPECT_TRUE(has(texts, "NumCell (number of cells)") || has(texts, "NumCell"));
  EXPECT_TRUE(has(texts, "GenoDiv (genotype diversity)") || has(texts, "GenoDiv"));
}

TEST_F(PlotKinds, APngHasTheSizeAskedForAndAPdfIsWritten) {
  ASSERT_EQ(run(cli::plot_main,
                {"plot", "diversity", "--size", "640x400", "--output", out("d.png"), rd()})
                .status,
            0);
  EXPECT_EQ(png_size(read_file(out("d.png"))), std::make_pair(640, 400));
  ASSERT_EQ(run(cli::plot_main, {"plot", "diversity", "--output", out("d.pdf"), rd()}).status, 0);
  EXPECT_EQ(read_file(out("d.pdf")).rfind("%PDF-", 0), 0u);
  ASSERT_EQ(run(cli::plot_main, {"plot", "diversity", "--output", out("d.png"), rd()}).status, 0);
  EXPECT_EQ(png_size(read_file(out("d.png"))), std::make_pair(1050, 750));
}

TEST_F(PlotKinds, DiversityRefusesWhatTheBatchCommandRefusesInItsWords) {
  ScratchDir cut;  // the demo's series cut inside its last record
  fs::copy_file(rd() + "/divrange", cut.path() + "/divrange");
  std::string series = read_file(rd() + "/divdat.1");
  std::ofstream(cut.path() + "/divdat.1", std::ios::binary) << series.substr(0, series.size() - 3);
  std::string nogeno = QUORIN_FIXTURES "/displays_nogeno";
  struct Case {
    std::vector<std::string> options;
    std::string dir;
  } cases[] = {
      {{}, out("absent")},     {{"--data", "divdat.9"}, rd()}, {{"--range", "norange"}, rd()},
      {{"--data", "."}, rd()}, {{"--y", "NumGeno"}, nogeno},   {{}, cut.path()},
  };
  for (const Case& c : cases) {
    std::vector<std::string> display = {"diversity", "--gif", out("d.gif")};
    std::vector<std::string> plot = {"plot", "diversity", "--output", out("d.svg")};
    for (const std::string& option : c.options) {
      display.push_back(option);
      plot.push_back(option);
    }
    display.push_back(c.dir);
    plot.push_back(c.dir);
    Outcome expected = run(cli::diversity_main, display);
    Outcome got = run(cli::plot_main, plot);
    SCOPED_TRACE(expected.err);
    EXPECT_EQ(expected.status, 1);
    EXPECT_EQ(got.status, 1);
    EXPECT_EQ(message(got.err), message(expected.err));
    EXPECT_EQ(got.err.rfind("quorin plot diversity: ", 0), 0u) << got.err;
    EXPECT_TRUE(nothing_written());
  }
}

TEST_F(PlotKinds, AbundanceSvgNamesTheClassesAndOther) {
  Outcome o = run(cli::plot_main, {"plot", "abundance", "--top", "3", "--every", "5", "--output",
                                   out("a.svg"), rd()});
  ASSERT_EQ(o.status, 0) << o.err;
  std::vector<std::string> texts = svg_texts(read_file(out("a.svg")));
  for (const char* text : {"0080---", "0045---", "other", "population (cells)",
                           "Time (millions of instructions)", "0", "10", "20", "30"}) {
    EXPECT_TRUE(has(texts, text)) << text;
  }
  o = run(cli::plot_main,
          {"plot", "abundance", "--genotypes", "--lines", "--output", out("a.svg"), rd()});
  ASSERT_EQ(o.status, 0) << o.err;
  EXPECT_TRUE(has(svg_texts(read_file(out("a.svg"))), "0080aaa"));
}

TEST_F(PlotKinds, AbundanceRefusesWhatCountsRefusesInItsWords) {
  ScratchDir broken;
  broken.write("break.1", "0 b 80 aaa\nnot a line\n");
  ScratchDir fatal;
  fatal.write("break.1", "0 d 80 aaa\n");
  struct Case {
    std::vector<std::string> options;
    std::string dir;
    int status;
  } cases[] = {
      {{}, out("absent"), 1},
      {{"--input", "break.9"}, rd(), 1},
      {{}, broken.path(), 1},
      {{}, fatal.path(), 4},
  };
  for (const Case& c : cases) {
    std::vector<std::string> counts = {"counts", "--output", out("c.tsv")};
    std::vector<std::string> plot = {"plot", "abundance", "--output", out("a.png")};
    for (const std::string& option : c.options) {
      counts.push_back(option);
      plot.push_back(option);
    }
    counts.push_back(c.dir);
    plot.push_back(c.dir);
    Outcome expected = run(cli::counts_main, counts);
    Outcome got = run(cli::plot_main, plot);
    SCOPED_TRACE(expected.err);
    EXPECT_EQ(expected.status, c.status);
    EXPECT_EQ(got.status, c.status);
    EXPECT_EQ(message(got.err), message(expected.err));
    EXPECT_TRUE(nothing_written());
  }
}

TEST_F(PlotKinds, CommandLinesThatCannotRunWriteNothing) {
  struct Case {
    std::vector<std::string> args;
    int status;
    const char* says;
  } cases[] = {
      {{"plot"}, 2, "which kind?"},
      {{"plot", "pie", rd()}, 2, "unknown kind pie"},
      {{"plot", "diversity", rd()}, 2, "--output FILE is required"},
      {{"plot", "diversity", "--output", out("d.gif"), rd()}, 2, "--output must end in"},
      {{"plot", "diversity", "--size", "10", "--output", out("d.png"), rd()}, 2, "--size takes"},
      {{"plot", "diversity", "--shrink", "2", "--output", out("d.png"), rd()}, 2, "unknown option"},
      {{"plot", "diversity", "--x", "Tim", "--output", out("d.png"), rd()},
       1,
       "unknown variable Tim"},
      {{"plot", "diversity", "--size", "40x30", "--output", out("d.png"), rd()},
       1,
       "--size is too small"},
      {{"plot", "diversity", "--output", out("no/d.png"), rd()}, 1, "cannot write"},
      {{"plot", "abundance", "--top", "0", "--output", out("a.png"), rd()}, 2, "--top takes"},
      {{"plot", "abundance", "--every", "0", "--output", out("a.png"), rd()}, 2, "--every takes"},
      {{"plot", "abundance", "--every", "x", "--output", out("a.png"), rd()}, 2, "--every takes"},
  };
  for (const Case& c : cases) {
    Outcome o = run(cli::plot_main, c.args);
    EXPECT_EQ(o.status, c.status) << o.err;
    EXPECT_NE(o.err.find(c.says), std::string::npos) << o.err;
    EXPECT_TRUE(nothing_written()) << o.err;
  }
}

}  // namespace
}  // namespace plots
