// `quorin plot` on a small demo run, through the subcommand itself: what
// the figures hold (read back from SVG and PNG), and that every refusal is
// the matching batch command's message with nothing written.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "cli/subcommands.h"
#include "platform/device/device.h"
#include "plots/abundance_plot.h"
#include "plots/bars_plot.h"
#include "plots/trace_plot.h"
#include "support/figure_files.h"
#include "support/scratch_dir.h"
#include "support/test_support.h"

namespace plots {
namespace {

namespace fs = std::filesystem;
using testing_support::read_file;
using testing_support::ScratchDir;

// Runs subcommands in the test process through run(), which returns the exit status and the
// captured stderr, and then reads the written figures back as SVG texts, PNG sizes or PDF headers.
// The suite fixture makes one demo run and its summary, which the tests share as input; each test
// writes to a scratch directory of its own. Refusals are tested in pairs, the batch command first
// and the plot kind second, with message() removing the differing command names. Numbers are
// tested by calling the plot data functions directly and comparing them with the tables that the
// commands write.
struct Outcome {
  int status = 0;
  std::string err;  // stderr
};

// The strings are a copy owned by this call, so the pointers in argv stay valid and writable while
// the command parses them.
Outcome run(int (*command)(int, char**), std::vector<std::string> args) {
  std::vector<char*> argv;
  for (std::string& a : args) {
    argv.push_back(a.data());
  }
  // Closes argv as a main function expects; argc is taken from args and leaves the null out.
  argv.push_back(nullptr);
  testing::internal::CaptureStderr();
  Outcome o;
  o.status = command(static_cast<int>(args.size()), argv.data());
  // Ends the capture as well as returning its text, so calls to this function can follow one
  // another but not nest.
  o.err = testing::internal::GetCapturedStderr();
  return o;
}

// What follows "quorin COMMAND: " on the first line of a message.
std::string message(const std::string& err) {
  // Cuts from behind the first colon and space to the end of that line. For "quorin bars: bad x"
  // and a newline, the colon is at 11 and the newline at 18, so five characters from 13 are kept:
  // "bad x". Without a newline the length is huge and substr stops at the end of the text.
  std::size_t colon = err.find(": ");
  std::size_t end = err.find('\n');
  return colon == std::string::npos ? err : err.substr(colon + 2, end - colon - 2);
}

// Looks for a complete text, so a label drawn in a shorter form does not count as the longer one.
bool has(const std::vector<std::string>& texts, const std::string& text) {
  return std::find(texts.begin(), texts.end(), text) != texts.end();
}

// One demo run for the whole suite: 20,000 events, 39 million instructions.
class PlotKinds : public testing::Test {
 protected:
  // The order matters: run-info works on the directory that the demo has just made. A failure here
  // stops the setup, as the tests have nothing to read without both.
  static void SetUpTestSuite() {
    demo_ = new ScratchDir;
    Outcome o = run(cli::demo_main, {"demo", demo_->path(), "--events", "20000"});
    ASSERT_EQ(o.status, 0) << o.err;
    o = run(cli::run_info_main, {"run-info", rd()});  // the summaries Trace and Bars read
    ASSERT_EQ(o.status, 0) << o.err;
  }
  static void TearDownTestSuite() {
    delete demo_;
    demo_ = nullptr;
  }
  static std::string rd() { return demo_->path() + "/ovrana/rd"; }
  std::string out(const std::string& name) const { return scratch_.path(name); }
  // Looks at the whole scratch directory, so a test that has already written a figure must remove
  // it before asking.
  bool nothing_written() const { return scratch_.entries() == 0; }

  static ScratchDir* demo_;
  ScratchDir scratch_;
};
ScratchDir* PlotKinds::demo_ = nullptr;

TEST_F(PlotKinds, DiversitySvgHoldsItsAxesAndNoTitle) {
  Outcome o = run(cli::plot_main, {"plot", "diversity", "--output", out("d.svg"), rd()});
  ASSERT_EQ(o.status, 0) << o.err;
  std::vector<std::string> texts = svg_texts(read_file(out("d.svg")));
  for (const std::string& text : texts) {
    EXPECT_EQ(text.find(rd()), std::string::npos) << text;  // no title made of the directory
  }
  EXPECT_TRUE(has(texts, "Time (millions of instructions)"));
  EXPECT_TRUE(has(texts, "GenoDiv (genotype diversity)"));
  EXPECT_TRUE(has(texts, "time (millions)"));  // the colour bar
  // The run ends at about 39 million instructions, so the time scale has ticks up to the round 40
  // after it.
  for (const char* tick : {"0", "10", "20", "30", "40"}) {
    EXPECT_TRUE(has(texts, tick)) << tick;
  }
}

TEST_F(PlotKinds, DiversityAgainstTimeHasAPanelPerVariableButTime) {
  Outcome o = run(cli::plot_main, {"plot", "diversity", "--against-time", "--x", "NumCell",
                                   "--title", "two & more", "--output", out("d.svg"), rd()});
  ASSERT_EQ(o.status, 0) << o.err;
  std::vector<std::string> texts = svg_texts(read_file(out("d.svg")));
  EXPECT_EQ(texts.front(), "two & more");
  // The short form of a label is accepted as well as the long one, since which of them is drawn
  // depends on the room beside a panel.
  EXPECT_TRUE(has(texts, "NumCell (number of cells)") || has(texts, "NumCell"));
  EXPECT_TRUE(has(texts, "GenoDiv (genotype diversity)") || has(texts, "GenoDiv"));
  // --x Time (the default): one panel, time not against itself.
  o = run(cli::plot_main, {"plot", "diversity", "--against-time", "--output", out("d.svg"), rd()});
  ASSERT_EQ(o.status, 0) << o.err;
  texts = svg_texts(read_file(out("d.svg")));
  // The label must occur exactly once, as the name of the time axis. A second one would mean a
  // panel with time plotted against itself.
  EXPECT_EQ(std::count(texts.begin(), texts.end(), "Time (millions of instructions)"), 1);
  EXPECT_TRUE(has(texts, "GenoDiv (genotype diversity)"));
  // The figure written above has to go first, or the check that the refused command wrote nothing
  // would find it.
  std::filesystem::remove(out("d.svg"));
  // Here x is left at its default, Time, and y is set to Time too, so no variable remains for a
  // panel.
  o = run(cli::plot_main,
          {"plot", "diversity", "--against-time", "--y", "Time", "--output", out("d.svg"), rd()});
  EXPECT_EQ(o.status, 1);
  EXPECT_NE(o.err.find("--against-time needs --x or --y other than Time"), std::string::npos)
      << o.err;
  EXPECT_TRUE(nothing_written());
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
  // Without --size the figure is 3.5 by 2.5 inches; 1050 by 750 pixels is that at 300 dots per
  // inch.
  EXPECT_EQ(png_size(read_file(out("d.png"))), std::make_pair(1050, 750));
}

TEST_F(PlotKinds, EveryKindWritesEachFormat) {
  for (const char* kind : {"abundance", "bars", "diversity", "trace"}) {
    for (const char* ext : {"png", "svg", "pdf"}) {
      std::string path = out(std::string(kind) + "." + ext);
      Outcome o = run(cli::plot_main, {"plot", kind, "--title", kind, "--output", path, rd()});
      ASSERT_EQ(o.status, 0) << kind << " " << ext << ": " << o.err;
      std::string file = read_file(path);
      if (std::string(ext) == "png") {
        EXPECT_EQ(png_size(file).first, 1050) << kind;
      } else if (std::string(ext) == "svg") {
        std::vector<std::string> texts = svg_texts(file);
        ASSERT_FALSE(texts.empty()) << kind;
        // Only the start is compared, because bars puts the chart's time after the title it is
        // given.
        EXPECT_EQ(texts.front().rfind(kind, 0), 0u) << texts.front();  // the title
      } else {
        EXPECT_EQ(file.rfind("%PDF-", 0), 0u) << kind;
      }
    }
  }
}

TEST_F(PlotKinds, DiversityRefusesWhatTheBatchCommandRefusesInItsWords) {
  ScratchDir cut;  // the demo's series cut inside its last record
  fs::copy_file(rd() + "/divrange", cut.path() + "/divrange");
  std::string series = read_file(rd() + "/divdat.1");
  // The stream is a temporary that is destroyed at the end of this statement, so the file is
  // flushed and closed before a command reads it.
  std::ofstream(cut.path() + "/divdat.1", std::ios::binary) << series.substr(0, series.size() - 3);
  std::string nogeno = QUORIN_FIXTURES "/displays_nogeno";
  struct Case {
    std::vector<std::string> options;
    std::string dir;
  } cases[] = {
      {{}, out("absent")},     {{"--data", "divdat.9"}, rd()}, {{"--range", "norange"}, rd()},
      {{"--data", "."}, rd()}, {{"--y", "NumGeno"}, nogeno},   {{}, cut.path()},
  };
  // Both command lines are built from the same options and directory, so they can differ only in
  // the command's name and its output option.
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
    // The two prefixes differ by design, so they are cut off here; the one of the plot command is
    // checked on the next line.
    EXPECT_EQ(message(got.err), message(expected.err));
    EXPECT_EQ(got.err.rfind("quorin plot diversity: ", 0), 0u) << got.err;
    // Both commands were given outputs in the scratch directory, so this covers the GIF of the
    // batch command as well as the SVG.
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

// The data file is compared with a direct call that is given the same values as the options, --top
// 3 and --every 5. The two sets of values must be changed together.
TEST_F(PlotKinds, AbundanceDataIsTheFiguresNumbers) {
  Outcome o = run(cli::plot_main, {"plot", "abundance", "--top", "3", "--every", "5", "--data",
                                   out("a.json"), "--output", out("a.svg"), rd()});
  ASSERT_EQ(o.status, 0) << o.err;
  AbundanceValues v;
  v.counts.directory = rd();
  v.counts.every = 5;
  v.top = 3;
  summary::NoProgress quiet;
  AbundanceData data;
  ASSERT_EQ(abundance_plot_data(v, quiet, data).outcome, summary::Outcome::kDone);
  auto rows = nlohmann::json::parse(read_file(out("a.json")));
  // There are four rows for each time: the three named classes in order, then "other". Row t * 4 +
  // k is therefore class k at time t, so row 7 is "other" at the second time.
  ASSERT_EQ(rows.size(), data.times.size() * 4);
  for (std::size_t t = 0; t < data.times.size(); ++t) {
    for (std::size_t k = 0; k < 4; ++k) {
      const auto& r = rows[t * 4 + k];
      EXPECT_EQ(r["time_millions"], data.times[t]);
      // The file also gives the time in whole instructions. Rounding takes up the small error that
      // the way through millions may leave.
      EXPECT_EQ(r["time"], std::llround(data.times[t] * 1e6));
      EXPECT_EQ(r["taxon"], k < 3 ? data.names[k] : "other");
      EXPECT_EQ(r["population"], k < 3 ? data.counts[k][t] : data.other[t]) << r;
    }
  }
}

TEST_F(PlotKinds, AbundanceRefusesWhatCountsRefusesInItsWords) {
  ScratchDir broken;
  // The first line is a good record and the second is none, so reading starts well and fails
  // partway.
  broken.write("break.1", "0 b 80 aaa\nnot a line\n");
  ScratchDir fatal;
  // A d record with no b record before it. This is the case that ends with status 4 instead of 1,
  // and the plot must pass that status on.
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

// Refusals of a plot kind and of its batch command, alike: the same message
// and status, and nothing written by either.
void expect_same_refusals(
    const std::string& kind,
    const std::string& command,
    const std::vector<std::string>& command_output,
    const std::vector<std::pair<std::vector<std::string>, std::string>>& cases,
    const std::string& output,
    const std::function<bool()>& nothing) {
  // The options go after the output arguments and the directory goes last, alike for both
  // commands.
  for (const auto& [options, dir] : cases) {
    std::vector<std::string> batch = {command};
    batch.insert(batch.end(), command_output.begin(), command_output.end());
    std::vector<std::string> plot = {"plot", kind, "--output", output};
    batch.insert(batch.end(), options.begin(), options.end());
    plot.insert(plot.end(), options.begin(), options.end());
    batch.push_back(dir);
    plot.push_back(dir);
    // Any command other than "trace" runs bars here, so a further kind needs a choice of its own
    // in this line.
    int (*batch_main)(int, char**) = command == "trace" ? cli::trace_main : cli::bars_main;
    Outcome expected = run(batch_main, batch);
    Outcome got = run(cli::plot_main, plot);
    SCOPED_TRACE(expected.err);
    EXPECT_EQ(expected.status, 1);
    EXPECT_EQ(got.status, 1);
    EXPECT_EQ(message(got.err), message(expected.err));
    // The check comes in as a callback because this is a free function and the fixture's scratch
    // directory is not within its reach. It runs after each case, so that a stray file is reported
    // with the case that left it.
    EXPECT_TRUE(nothing());
  }
}

// The path is worked out anew from the table of the batch command, and the plot's points must
// equal it one for one.
TEST_F(PlotKinds, TraceNamesItsClassesAndPlotsTheNumbersOfTraceData) {
  Outcome o = run(cli::plot_main, {"plot", "trace", "--output", out("t.svg"), rd()});
  ASSERT_EQ(o.status, 0) << o.err;
  std::vector<std::string> texts = svg_texts(read_file(out("t.svg")));
  for (const char* text : {"population of 0080aaa", "population of 0045aaa", "start", "end",
                           "time (millions)", "0", "100", "200"}) {
    EXPECT_TRUE(has(texts, text)) << text;
  }
  o = run(cli::trace_main,
          {"trace", "--axis", "inst", "--gif", out("t.gif"), "--data", out("t.tsv"), rd()});
  ASSERT_EQ(o.status, 0) << o.err;
  displays::TraceValues v;
  v.directory = rd();
  v.axes = "inst";
  TraceData data;
  ASSERT_EQ(trace_plot_data(v, data), "");
  EXPECT_EQ(data.x.name, "instructions of 0080aaa");
  // The table's points, each count times the genome size, repeats passed over.
  std::istringstream table(read_file(out("t.tsv")));
  std::string line;
  // Passes over the column names; the loop below then reads fields separated by white space, so
  // their order must be that of the table.
  std::getline(table, line);
  std::vector<PathPoint> expected;
  std::string x_taxon, y_taxon;
  double time = 0, x = 0, y = 0;
  while (table >> x_taxon >> y_taxon >> time >> x >> y) {
    // On the inst axes a count stands for instructions, the count times the genome size: 10
    // creatures of 0080aaa give x = 800, and 10 of 0045aaa give y = 450. Times are turned into
    // millions.
    PathPoint p{x * 80, y * 45, time / 1e6};
    // A point is dropped only if both coordinates equal those of the last one kept, so a stretch
    // without change keeps its first time. Points (800, 450) at times 1 and 2 and (880, 450) at 3
    // leave those at 1 and 3.
    if (expected.empty() || expected.back().x != p.x || expected.back().y != p.y) {
      expected.push_back(p);
    }
  }
  ASSERT_GT(expected.size(), 100u);
  ASSERT_EQ(data.points.size(), expected.size());
  for (std::size_t i = 0; i < expected.size(); ++i) {
    // The coordinates are products of whole numbers and must agree exactly, while the times have
    // been divided and are compared with a small tolerance.
    ASSERT_EQ(data.points[i].x, expected[i].x) << i;
    ASSERT_EQ(data.points[i].y, expected[i].y) << i;
    ASSERT_DOUBLE_EQ(data.points[i].t, expected[i].t) << i;
  }
}

TEST_F(PlotKinds, TraceRefusesWhatTheBatchCommandRefusesInItsWords) {
  ScratchDir bare;  // break files but no run summary
  // The directory has a readable history, so the refusal comes from the missing summary and not
  // from an absent file.
  bare.write("break.1", "0 b 80 aaa\n");
  expect_same_refusals("trace", "trace", {"--gif", out("t.gif")},
                       {{{}, out("absent")},
                        {{"--axis", "cells"}, rd()},
                        {{"--x", "81zzz"}, rd()},
                        {{}, bare.path()}},
                       out("t.png"), [this] { return nothing_written(); });
}

// The expected chart is the last group of rows in the table that the bars command writes; names,
// order, title and numbers are all checked against it.
TEST_F(PlotKinds, BarsShowTheLastChartOfBarsDataWithTheTimeInTheTitle) {
  Outcome o = run(cli::bars_main,
                  {"bars", "--x-axis", "pop", "--gif", out("b.gif"), "--data", out("b.tsv"), rd()});
  ASSERT_EQ(o.status, 0) << o.err;
  // The table's last chart: its rows share the last refresh.
  std::istringstream table(read_file(out("b.tsv")));
  std::string line;
  std::getline(table, line);
  std::vector<std::vector<std::string>> rows;
  while (std::getline(table, line)) {
    std::vector<std::string> f;
    std::stringstream cells(line);
    for (std::string cell; std::getline(cells, cell, '\t');) {
      f.push_back(cell);
    }
    rows.push_back(f);
  }
  ASSERT_FALSE(rows.empty());
  // Column 0 numbers the refresh and column 1 holds its time. Both are copied out because the
  // erasing below moves the rows they come from.
  const std::string refresh = rows.back()[0];
  const std::string last = rows.back()[1];
  std::erase_if(rows, [&](const std::vector<std::string>& r) { return r[0] != refresh; });

  o = run(cli::plot_main, {"plot", "bars", "--x-axis", "pop", "--output", out("b.svg"), rd()});
  ASSERT_EQ(o.status, 0) << o.err;
  std::vector<std::string> texts = svg_texts(read_file(out("b.svg")));
  char title[128];
  // The time is shown in millions with one decimal: 12340000 gives "at 12.3 million instructions".
  std::snprintf(title, sizeof title, "at %.1f million instructions", std::stod(last) / 1e6);
  ASSERT_FALSE(texts.empty());
  EXPECT_EQ(texts[0], title);
  EXPECT_TRUE(has(texts, "population (cells)"));
  // The names top first: the highest bar first, equals by name; or by name.
  std::vector<std::vector<std::string>> by_count = rows;
  // Column 5 is the count and column 2 the name. Counts are compared as numbers, since as text "9"
  // would sort above "10"; equal counts fall back on the name, which makes the order definite.
  std::stable_sort(by_count.begin(), by_count.end(), [](const auto& a, const auto& b) {
    double ca = std::stod(a[5]), cb = std::stod(b[5]);
    return ca != cb ? ca > cb : a[2] < b[2];
  });
  ASSERT_GE(texts.size(), rows.size() + 1);
  for (std::size_t i = 0; i < by_count.size(); ++i) {
    // The title is the first text in the SVG and the bars' names follow it directly, hence the
    // shift by one.
    EXPECT_EQ(texts[i + 1], by_count[i][2]) << i;
  }
  o = run(cli::plot_main, {"plot", "bars", "--x-axis", "pop", "--sort", "name", "--title", "end",
                           "--output", out("b.svg"), rd()});
  ASSERT_EQ(o.status, 0) << o.err;
  texts = svg_texts(read_file(out("b.svg")));
  // A title of the user's own goes in front of the time and does not replace it.
  EXPECT_EQ(texts[0], "end " + std::string(title));
  std::vector<std::string> names;
  for (const auto& r : rows) {
    names.push_back(r[2]);
  }
  std::sort(names.begin(), names.end());
  ASSERT_GE(texts.size(), names.size() + 1);
  EXPECT_EQ(std::vector<std::string>(texts.begin() + 1, texts.begin() + 1 + names.size()), names);
  // The numbers, from the display's replay on the same values.
  displays::BarsValues v;
  v.directory = rd();
  v.xaxis = "pop";
  BarsData data;
  // Without a time the data function gives the last chart, the same one that was cut out of the
  // table above.
  ASSERT_EQ(bars_plot_data(v, std::nullopt, data), "");
  ASSERT_EQ(data.bars.size(), rows.size());
  EXPECT_DOUBLE_EQ(data.time, std::stod(last) / 1e6);
  // The data keeps the order of the table's rows, not the order in which the bars are drawn, so it
  // is compared with the unsorted rows.
  for (std::size_t i = 0; i < rows.size(); ++i) {
    EXPECT_EQ(data.bars[i].name, rows[i][2]);
    EXPECT_EQ(data.bars[i].count, std::stod(rows[i][5])) << rows[i][2];
    EXPECT_EQ(data.bars[i].mark, std::stod(rows[i][6])) << rows[i][2];
  }
  // At a time: the chart of the last refresh before it, and its time.
  ASSERT_EQ(bars_plot_data(v, 20.0, data), "");
  EXPECT_LE(data.time, 20.0);
  EXPECT_GT(data.time, 17.0);  // a refresh every thousand events: two million here
}

// The figures take their numbers from replays that draw nothing: no screen
// is opened for them (a 200-line screen chosen before stays chosen) and
// nothing is drawn.
TEST_F(PlotKinds, BarsAndTraceOpenNoScreen) {
  // The device state is global to the process, so whatever earlier tests left in it is cleared
  // before anything is measured.
  device::device_reset();
  // Picks a known mode first, so that a replay which opened or chose a screen would show up as a
  // change.
  ASSERT_TRUE(device::device_select_screen(200));
  displays::BarsValues bars;
  bars.directory = rd();
  BarsData chart;
  ASSERT_EQ(bars_plot_data(bars, std::nullopt, chart), "");
  // The replays must really have produced data; otherwise an untouched screen would prove nothing.
  EXPECT_FALSE(chart.bars.empty());
  displays::TraceValues trace;
  trace.directory = rd();
  TraceData path;
  ASSERT_EQ(trace_plot_data(trace, path), "");
  EXPECT_GT(path.points.size(), 100u);
  EXPECT_FALSE(device::device_state.open);
  EXPECT_EQ(device::device_state.fb.version, 0u);  // nothing drawn
  // The mode chosen at the start must have survived both replays.
  EXPECT_EQ(device::device_state.detected_mode, device::device_mode_for_lines(200));
  // Leaves no chosen screen behind for later tests in the same process.
  device::device_reset();
}

// The directory without a summary has a readable history, so that case reaches the check for the
// summary itself.
TEST_F(PlotKinds, BarsRefuseWhatTheBatchCommandRefusesInItsWords) {
  ScratchDir bare;  // break files but no run summary
  bare.write("break.1", "0 b 80 aaa\n");
  expect_same_refusals("bars", "bars", {"--gif", out("b.gif")},
                       {{{}, out("absent")},
                        {{"--input", "break.9"}, rd()},
                        {{"--x-axis", "cells"}, rd()},
                        {{"--bars", "56"}, rd()},
                        {{}, bare.path()}},
                       out("b.png"), [this] { return nothing_written(); });
}

// Status 2 marks a command line that is wrong in its form, such as a missing option or a value
// outside what it takes. Status 1 marks one that parses but cannot be carried out: an unknown
// variable, a size too small for the labels, a path that cannot be written or a file that belongs
// to the run.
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
       "--size 40x30 is too small for the figure's labels; the smallest of its shape that fits is "},
      {{"plot", "diversity", "--dpi", "10", "--output", out("d.png"), rd()}, 2, "--dpi takes"},
      {{"plot", "diversity", "--font-size", "5", "--output", out("d.png"), rd()},
       2,
       "--font-size takes"},
      {{"plot", "diversity", "--legend", "top", "--output", out("d.png"), rd()},
       2,
       "--legend takes auto, none, right or below"},
      {{"plot", "bars", "--sort", "size", "--output", out("b.png"), rd()}, 2, "--sort takes"},
      {{"plot", "diversity", "--output", out("no/d.png"), rd()}, 1, "cannot write"},
      {{"plot", "abundance", "--top", "0", "--output", out("a.png"), rd()}, 2, "--top takes"},
      {{"plot", "abundance", "--every", "0", "--output", out("a.png"), rd()}, 2, "--every takes"},
      {{"plot", "abundance", "--every", "x", "--output", out("a.png"), rd()}, 2, "--every takes"},
      {{"plot", "abundance", "--data", out("a.txt"), "--output", out("a.png"), rd()},
       2,
       "--data needs a file ending in .tsv"},
      {{"plot", "abundance", "--data", out("a.png"), "--output", out("a.png"), rd()},
       2,
       "--output and --data must name different files"},
      {{"plot", "abundance", "--data", rd() + "/break.1", "--output", out("a.png"), rd()},
       1,
       "is a file of the run"},
      {{"plot", "abundance", "--data", out("a.tsv"), "--size", "40x30", "--output", out("a.png"),
        rd()},
       1,
       "--size 40x30 is too small"},
      {{"plot", "bars", "--time", "-1", "--output", out("b.png"), rd()}, 2, "--time takes"},
      {{"plot", "bars", "--genotypes=maybe", "--output", out("b.png"), rd()}, 2, "yes or no"},
      {{"plot", "trace", "--genotypes=maybe", "--output", out("t.png"), rd()}, 2, "yes or no"},
  };
  for (const Case& c : cases) {
    Outcome o = run(cli::plot_main, c.args);
    EXPECT_EQ(o.status, c.status) << o.err;
    // The words may stand anywhere in stderr, since some cases quote the middle of a message.
    EXPECT_NE(o.err.find(c.says), std::string::npos) << o.err;
    // Checked after each case, so that a file left by one refusal is not blamed on a later one. It
    // covers a --data table too: a figure refused for its size must not leave its table behind.
    EXPECT_TRUE(nothing_written()) << o.err;
  }
}

TEST_F(PlotKinds, EveryKindDrawsAtEverySizeFrom400x300) {
  const std::string gb = demo_->path() + "/ovrana/gb";
  // Each entry starts with the kind and ends with the directory it reads, with options in between;
  // the loop below takes it apart by these positions.
  const std::vector<std::vector<std::string>> kinds = {
      {"abundance", rd()},
      {"abundance", "--top", "30", "--genotypes", rd()},
      {"diversity", rd()},
      {"diversity", "--against-time", "--x", "NumCell", rd()},
      {"bars", rd()},
      {"trace", rd()},
      {"muller", "--genebank", gb, rd()},
      {"phylogeny", "--run", rd(), gb},
  };
  for (const char* size : {"400x300", "800x600", "1050x750"}) {
    for (const std::vector<std::string>& kind : kinds) {
      std::vector<std::string> args = {"plot", "--size", size, "--output", out("f.png")};
      // Puts the kind and its options right behind "plot", and the directory is then added at the
      // end. The entry for bars becomes plot bars --size 400x300 --output FILE DIR.
      args.insert(args.begin() + 1, kind.begin(), kind.end() - 1);
      args.push_back(kind.back());
      Outcome o = run(cli::plot_main, args);
      ASSERT_EQ(o.status, 0) << kind[0] << " " << size << ": " << o.err;
      std::pair<int, int> wh = png_size(read_file(out("f.png")));
      // The size read from the PNG is written back in the form of the option, so one comparison
      // covers both sides.
      EXPECT_EQ(std::to_string(wh.first) + "x" + std::to_string(wh.second), size) << kind[0];
    }
  }
}

// The size in the message is tested from both directions: it must draw, and a figure a tenth
// smaller must still be refused.
TEST_F(PlotKinds, ARefusalNamesTheSmallestSizeThatDraws) {
  for (const char* kind : {"abundance", "trace", "bars"}) {
    Outcome o =
        run(cli::plot_main, {"plot", kind, "--size", "60x40", "--output", out("f.png"), rd()});
    ASSERT_EQ(o.status, 1) << o.err;
    std::size_t at = o.err.find("that fits is ");
    ASSERT_NE(at, std::string::npos) << o.err;
    // The 13 is the length of the phrase searched for, so the text taken runs from just behind it
    // to the end of the line. If the wording changes, the number must change with it.
    std::optional<FigureSize> fits =
        parse_figure_size(o.err.substr(at + 13, o.err.find('\n', at) - at - 13));
    ASSERT_TRUE(fits) << o.err;
    // 60 by 40 has the ratio 1.5. The tolerance allows for sides rounded to whole pixels.
    EXPECT_NEAR(static_cast<double>(fits->width) / fits->height, 1.5, 0.02) << "its shape";
    std::string size = std::to_string(fits->width) + "x" + std::to_string(fits->height);
    o = run(cli::plot_main, {"plot", kind, "--size", size, "--output", out("f.png"), rd()});
    EXPECT_EQ(o.status, 0) << kind << " " << size << ": " << o.err;
    // Whole-number arithmetic: 300 by 200 would become 270 by 180. The step of a tenth means that
    // the suggestion is held to be the smallest within that margin, not to the pixel.
    std::string less =
        std::to_string(fits->width * 9 / 10) + "x" + std::to_string(fits->height * 9 / 10);
    o = run(cli::plot_main, {"plot", kind, "--size", less, "--output", out("g.png"), rd()});
    EXPECT_EQ(o.status, 1) << kind << " " << less;
  }
}

TEST_F(PlotKinds, ResolutionTextSizeAndLegendAsAsked) {
  ASSERT_EQ(
      run(cli::plot_main, {"plot", "trace", "--dpi", "150", "--output", out("t.png"), rd()}).status,
      0);
  // With no --size the pixels follow the resolution: 3.5 times 150 is 525 and 2.5 times 150 is
  // 375.
  EXPECT_EQ(png_size(read_file(out("t.png"))), std::make_pair(525, 375));  // 3.5 by 2.5 inches
  ASSERT_EQ(
      run(cli::plot_main, {"plot", "trace", "--font-size", "10", "--output", out("t.svg"), rd()})
          .status,
      0);
  std::string svg = read_file(out("t.svg"));
  EXPECT_NE(svg.find("font-size=\"10.00\""), std::string::npos);
  // The size asked for must reach every text, so none may be left at 8 points.
  EXPECT_EQ(svg.find("font-size=\"8.00\""), std::string::npos);
  ASSERT_EQ(
      run(cli::plot_main, {"plot", "abundance", "--legend", "none", "--output", out("a.svg"), rd()})
          .status,
      0);
  // The grey band's name is a text of the legend, so its absence shows that the legend was left
  // out.
  EXPECT_FALSE(has(svg_texts(read_file(out("a.svg"))), "other"));
  ASSERT_EQ(run(cli::plot_main,
                {"plot", "abundance", "--legend", "below", "--output", out("a.svg"), rd()})
                .status,
            0);
  // The same file is written again, so this shows that the name is back once the legend has a
  // place.
  EXPECT_TRUE(has(svg_texts(read_file(out("a.svg"))), "other"));
}

// Both views change the vertical axis alone, so they are told apart by its label and its ticks.
TEST_F(PlotKinds, AbundanceAsSharesAndOnALogAxis) {
  Outcome o = run(cli::plot_main, {"plot", "abundance", "--share", "--output", out("a.svg"), rd()});
  ASSERT_EQ(o.status, 0) << o.err;
  std::vector<std::string> texts = svg_texts(read_file(out("a.svg")));
  EXPECT_TRUE(has(texts, "share of the population"));
  for (const char* tick : {"0.0", "0.2", "0.4", "0.6", "0.8", "1.0"}) {
    EXPECT_TRUE(has(texts, tick)) << tick;  // the stack fills the axis exactly
  }
  o = run(cli::plot_main, {"plot", "abundance", "--log-y", "--output", out("a.svg"), rd()});
  ASSERT_EQ(o.status, 0) << o.err;
  texts = svg_texts(read_file(out("a.svg")));
  // The ticks are powers of ten. They start at 1, since zero has no place on a logarithmic axis.
  for (const char* tick : {"1", "10", "100"}) {
    EXPECT_TRUE(has(texts, tick)) << tick;
  }
  EXPECT_TRUE(has(texts, "population (cells)"));
}

}  // namespace
}  // namespace plots
