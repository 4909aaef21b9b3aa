// Many runs through the real program: tags first in every row of every
// format and of any table, provenance that sha256sum agrees with (a plain
// and a compressed series, a genebank read by seeks), merge and compare
// with their refusals, each with its message and nothing written.
#include <gtest/gtest.h>

#include <algorithm>
#include <sstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "support/run_shell.h"
#include "support/scratch_dir.h"
#include "support/test_support.h"

namespace {

using testing_support::Ran;
using testing_support::run_shell;
using testing_support::ScratchDir;

// Args go to the shell as they stand, so callers quote their own paths and may add redirections.
// With err, standard error joins the returned output, after anything printed on standard output;
// without it, standard error is dropped and the output is standard output alone.
Ran quorin(const std::string& args, bool err = false) {
  return run_shell("'" QUORIN_BINARY "' " + args + (err ? " 2>&1" : " 2>/dev/null"));
}

// Splits at newlines and leaves them out; a final newline adds no empty last entry. Empty text
// gives an empty vector, so the .at(0) calls below throw when a command printed nothing.
std::vector<std::string> lines(const std::string& text) {
  std::vector<std::string> out;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) {
    out.push_back(line);
  }
  return out;
}

// A scratch directory with demo runs r07 (seed 7) and, with compress, a
// compressed one z (seed 9).
struct Runs {
  // dir has to stay the first member: members are initialised in the order they are declared, and
  // rd and gb call dir.path().
  ScratchDir dir;
  std::string rd = dir.path("r07/ovrana/rd");
  std::string gb = dir.path("r07/ovrana/gb");
  // EXPECT, because the ASSERT macros return from the function and cannot be used in a
  // constructor. A failed demo is recorded, and the test goes on to fail at its later steps.
  Runs() {
    EXPECT_EQ(quorin("demo '" + dir.path("r07") + "' --quiet --seed 7 --events 6000").status, 0);
    EXPECT_EQ(
        quorin("demo '" + dir.path("z") + "' --quiet --compress --seed 9 --events 6000").status, 0);
  }
};

TEST(ManyRuns, TagsComeFirstInEveryRowOfEveryFormatAndOfAnyTable) {
  Runs runs;
  // The spaces at both ends let this be spliced between other arguments. run=auto is expected to
  // come out as r07, the name of the run's directory under the scratch directory, and not as the
  // word auto.
  const std::string tags = " --tag run=auto --tag seed=7 ";
  const std::vector<std::string> plain = lines(quorin("counts --every 1 '" + runs.rd + "'").output);
  const std::vector<std::string> tagged =
      lines(quorin("counts --every 1" + tags + "'" + runs.rd + "'").output);
  // Asserted so that the loops over rows below cannot pass with next to nothing to check.
  ASSERT_GT(plain.size(), 3u);
  ASSERT_EQ(tagged.size(), plain.size());
  // The header takes the keys and each row the values; what follows them must equal the untagged
  // table byte for byte.
  EXPECT_EQ(tagged[0], "run\tseed\t" + plain[0]);
  for (std::size_t i = 1; i < plain.size(); ++i) {
    EXPECT_EQ(tagged[i], "r07\t7\t" + plain[i]);
  }
  const std::vector<std::string> csv =
      lines(quorin("counts --every 1 --format csv" + tags + "'" + runs.rd + "'").output);
  ASSERT_EQ(csv.size(), plain.size());
  for (std::size_t i = 1; i < csv.size(); ++i) {
    EXPECT_EQ(csv[i].rfind("r07,7,", 0), 0u) << csv[i];
  }
  // JSON: every record opens with the tags, as many records as rows.
  const std::string json =
      quorin("counts --every 1 --format json" + tags + "'" + runs.rd + "'").output;
  // Each match moves the search on by one character, so the next find meets the next record. The
  // pattern also fixes the order of the tags and has the seed as the string "7", not a number.
  std::size_t records = 0;
  for (std::size_t at = 0;
       (at = json.find("{\"run\": \"r07\", \"seed\": \"7\", ", at)) != std::string::npos; ++at) {
    ++records;
  }
  // One less than the lines of the plain table, whose header is no JSON record: 5 lines would mean
  // 4 records.
  EXPECT_EQ(records, plain.size() - 1);
  // Counting matches says nothing of brackets and commas; this parses the whole text.
  EXPECT_TRUE(nlohmann::json::accept(json));
  // Tables of other commands take them the same way.
  for (const std::string& command :
       {"template" + tags + "'" + runs.gb + "' 0080.gen aaa",
        "genotypes" + tags + "'" + runs.gb + "'",
        "phylogeny --metrics --run '" + runs.rd + "'" + tags + "'" + runs.gb + "'"}) {
    const std::vector<std::string> rows = lines(quorin(command).output);
    // Guards rows[1] below, which a table of a header alone would not have.
    ASSERT_GT(rows.size(), 1u) << command;
    EXPECT_EQ(rows[0].rfind("run\tseed\t", 0), 0u) << command;
    EXPECT_EQ(rows[1].rfind("r07\t7\t", 0), 0u) << command;
  }
  // And the numbers behind a display, with its provenance.
  quorin("run-info --quiet '" + runs.rd + "'");
  // bars needs the run_info that the call just above leaves in the run directory. The .csv ending
  // of the data file gives commas, so the tags are matched with commas below.
  ASSERT_EQ(quorin("bars --gif '" + runs.dir.path("b.gif") + "' --data '" + runs.dir.path("b.csv") +
                   "' --provenance '" + runs.dir.path("b.json") + "'" + tags + "'" + runs.rd + "'")
                .status,
            0);
  const std::vector<std::string> bars = lines(runs.dir.read("b.csv"));
  EXPECT_EQ(bars.at(0).rfind("run,seed,", 0), 0u);
  EXPECT_EQ(bars.at(1).rfind("r07,7,", 0), 0u);
  EXPECT_EQ(nlohmann::json::parse(runs.dir.read("b.json"))["tags"]["run"], "r07");
}

TEST(ManyRuns, BadTagsAreRefusedAndNothingIsWritten) {
  Runs runs;
  // Each case is the option and the first line of the refusal. The single quotes around se ed=7
  // are for the shell, so the message shows the tag without them. The last case is refused because
  // counts has a label column of its own.
  const std::pair<std::string, std::string> cases[] = {
      {"--tag seed7", "quorin counts: --tag seed7 is not KEY=VALUE"},
      {"--tag =7", "quorin counts: --tag =7 is not KEY=VALUE"},
      {"--tag 'se ed=7'", "quorin counts: --tag se ed=7: a KEY is letters, digits and _"},
      {"--tag seed=7 --tag seed=8", "quorin counts: --tag seed is given twice"},
      {"--tag label=x", "quorin counts: tag label is a column of the table"},
  };
  for (const auto& [tag, message] : cases) {
    const std::string out = runs.dir.path("out.tsv");
    Ran r = quorin("counts " + tag + " --output '" + out + "' '" + runs.rd + "'", true);
    EXPECT_EQ(r.status, 2) << tag;
    EXPECT_EQ(lines(r.output).at(0), message) << tag;
    EXPECT_FALSE(runs.dir.exists("out.tsv")) << tag;
    // Nor on standard output.
    EXPECT_EQ(quorin("counts " + tag + " '" + runs.rd + "'").output, "") << tag;
  }
}

TEST(ManyRuns, ProvenanceHashesAreWhatSha256sumSaysOfEveryInput) {
  Runs runs;
  const std::string z = runs.dir.path("z/ovrana/rd");
  // Between them these read a plain series, a compressed one and a genebank; probe is given the
  // same genebank twice.
  const std::string commands[] = {
      "counts --tag seed=7 --output '" + runs.dir.path("c.tsv") + "' '" + runs.rd + "'",
      "counts --output '" + runs.dir.path("z.tsv") + "' '" + z + "'",
      "template '" + runs.gb + "' 0080.gen aaa",
      "probe --format csv '" + runs.gb + "' 0080.gen aaa '" + runs.gb + "' 0080.gen aaa",
      "summary --genotypes '" + runs.rd + "'",
  };
  quorin("run-info --quiet '" + runs.rd + "'");
  const std::string version = lines(quorin("--version").output).at(0);
  for (const std::string& command : commands) {
    const std::string record = runs.dir.path("p.json");
    Ran r = quorin(command + " --provenance '" + record + "' >/dev/null");
    // Every command writes the same p.json, so a failure has to stop the test here, or the record
    // of the command before would be checked in its place.
    ASSERT_EQ(r.status, 0) << command;
    nlohmann::json p = nlohmann::json::parse(runs.dir.read("p.json"));
    EXPECT_EQ(p["command"][0], "quorin") << command;
    EXPECT_EQ("quorin " + p["quorin"].get<std::string>(), version);
    // With no inputs listed the loop below would pass without checking a hash.
    ASSERT_FALSE(p["inputs"].empty()) << command;
    for (const nlohmann::json& input : p["inputs"]) {
      const std::string name = input["name"];
      // sha256sum prints 64 hexadecimal digits and then the file's name; only the digits are kept.
      // The name is used as recorded, so it must be a path that opens from the test's own working
      // directory.
      const std::string sum = run_shell("sha256sum '" + name + "'").output.substr(0, 64);
      EXPECT_EQ(input["sha256"], sum) << command << " " << name;
      EXPECT_EQ(input["size"], testing_support::read_file(name).size()) << name;
    }
  }
  nlohmann::json z_record = nlohmann::json::parse(runs.dir.read("p.json"));
  EXPECT_EQ(
      quorin("counts --provenance '" + runs.dir.path("q.json") + "' '" + z + "' >/dev/null").status,
      0);
  nlohmann::json q = nlohmann::json::parse(runs.dir.read("q.json"));
  // The input on record is the .gz file itself, so its hash and size are those of the compressed
  // bytes, not of the text inside.
  EXPECT_TRUE(q["inputs"][0]["name"].get<std::string>().ends_with("break.1.gz")) << q.dump();
  // Without --tag the record still has a tags entry, an empty object.
  EXPECT_EQ(q["tags"], nlohmann::json::object());
}

TEST(ManyRuns, MergeJoinsTablesOfOneKindAndRefusesAnyOtherWithNothingWritten) {
  Runs runs;
  ScratchDir& d = runs.dir;
  // Both seeds tag the same run, so the two tables differ in the values of their tag column alone.
  for (const char* seed : {"1", "2"}) {
    quorin("counts --every 1 --tag seed=" + std::string(seed) + " --output '" +
           d.path(std::string("s") + seed + ".tsv") + "' '" + runs.rd + "'");
    quorin("counts --every 1 --format csv --tag seed=" + std::string(seed) + " --output '" +
           d.path(std::string("s") + seed + ".csv") + "' '" + runs.rd + "'");
  }
  quorin("template --output '" + d.path("t.tsv") + "' '" + runs.gb + "' 0080.gen aaa");
  const std::string s1 = d.read("s1.tsv");
  const std::string s2 = d.read("s2.tsv");
  // Five bytes off the end take the last newline and the end of the last row with it.
  d.write("cut.tsv", s2.substr(0, s2.size() - 5));
  // The header stays whole, and the one row under it has two fields.
  d.write("short.tsv", s2.substr(0, s2.find('\n') + 1) + "1\t2\n");
  d.write("empty.tsv", "");
  d.write("a.json", "[\n{\"run\": \"a\", \"n\": 1}\n]\n");
  d.write("b.json", "[{\"run\": \"b\", \"n\": 2}, {\"run\": \"b\", \"n\": 3}]");
  // The same names as in a.json in another order, which merge counts as different columns.
  d.write("c.json", "[{\"n\": 2, \"run\": \"b\"}]");
  d.write("cut.json", "[{\"run\": \"b\", \"n\": 2}");

  Ran ok = quorin("merge '" + d.path("s1.tsv") + "' '" + d.path("s2.tsv") + "'");
  EXPECT_EQ(ok.status, 0);
  // The header is kept once: the second table adds only what follows its first newline.
  EXPECT_EQ(ok.output, s1 + s2.substr(s2.find('\n') + 1));
  Ran json = quorin("merge '" + d.path("a.json") + "' '" + d.path("b.json") + "'");
  // The inputs are laid out differently, one record to a line and all on one line; the merged
  // array has one record to a line.
  EXPECT_EQ(json.output,
            "[\n{\"run\": \"a\", \"n\": 1},\n{\"run\": \"b\", \"n\": 2},\n{\"run\": \"b\", "
            "\"n\": 3}\n]\n");

  // The trailing space lets another path follow directly.
  const std::string s1p = "'" + d.path("s1.tsv") + "' ";
  const std::string header = s1.substr(0, s1.find('\n'));
  // A header with 2 tabs has 3 fields.
  const auto header_fields = std::count(header.begin(), header.end(), '\t') + 1;
  const std::pair<std::string, std::string> cases[] = {
      {s1p + "'" + d.path("t.tsv") + "'",
       d.path("t.tsv") + ": its columns differ from " + d.path("s1.tsv") + "'s"},
      {s1p + "'" + d.path("s2.csv") + "'",
       d.path("s2.csv") + " is CSV, not TSV as " + d.path("s1.tsv") + " is"},
      {s1p + "'" + d.path("cut.tsv") + "'", d.path("cut.tsv") + " cut short inside a row"},
      {s1p + "'" + d.path("short.tsv") + "'", d.path("short.tsv") +
                                                  ": line 2 has 2 fields where the header has " +
                                                  std::to_string(header_fields)},
      {s1p + "'" + d.path("empty.tsv") + "'", d.path("empty.tsv") + " is empty: no header"},
      {"'" + d.path("a.json") + "' '" + d.path("c.json") + "'",
       d.path("c.json") + ": its columns differ from " + d.path("a.json") + "'s"},
      {"'" + d.path("a.json") + "' '" + d.path("cut.json") + "'",
       d.path("cut.json") + " cut short inside a row"},
      {"", "no tables to merge: name one or more"},
  };
  for (const auto& [files, message] : cases) {
    // Put back before each case. It must still read "old" afterwards, so a refused merge may not
    // even empty the output it was given.
    d.write("old.out", "old");
    Ran r = quorin("merge --output '" + d.path("old.out") + "' " + files, true);
    EXPECT_NE(r.status, 0) << files;
    EXPECT_EQ(lines(r.output).at(0), "quorin merge: " + message) << files;
    EXPECT_EQ(d.read("old.out"), "old") << files;
    // The first table is sound in the cases with two files, yet none of it may reach standard
    // output before the second is refused.
    EXPECT_EQ(quorin("merge " + files).output, "") << files;
  }
  // The output is also both of the inputs; the merge must fail and leave that table as it was.
  Ran over = quorin("merge --output " + s1p + s1p, true);
  EXPECT_EQ(over.status, 1);
  EXPECT_EQ(d.read("s1.tsv"), s1);
}

TEST(ManyRuns, CompareDrawsRunsAndRefusesRunsWithoutTheClassWritingNothing) {
  Runs runs;
  ScratchDir& d = runs.dir;
  const std::string z = d.path("z/ovrana/rd");
  Ran lines_per_run = quorin("plot compare --metric living --output '" + d.path("l.svg") + "' '" +
                                 runs.rd + "' '" + z + "'",
                             true);
  EXPECT_EQ(lines_per_run.status, 0) << lines_per_run.output;
  const std::string svg = d.read("l.svg");
  // The angle brackets make this match a whole text label in the SVG, not a part of some longer
  // word.
  EXPECT_NE(svg.find(">r07<"), std::string::npos);
  EXPECT_NE(svg.find(">z<"), std::string::npos);

  Ran none = quorin("plot compare --metric abundance:9999zzz --output '" + d.path("n.png") + "' '" +
                        runs.rd + "' '" + z + "'",
                    true);
  EXPECT_EQ(none.status, 1);
  EXPECT_EQ(lines(none.output).at(0),
            "quorin plot compare: no class 9999zzz in run r07: the runs have no class in common");
  EXPECT_FALSE(d.exists("n.png"));

  // Windows of different lengths: the bands cover what both runs have, and say so.
  quorin("phylogeny --metrics --every 1 --tag t=a --run '" + runs.rd + "' --output '" +
         d.path("m1.tsv") + "' '" + runs.gb + "'");
  // Windows of 5 against 1 in the first table, and the other value of t, so that --by t makes two
  // groups of one table each.
  quorin("phylogeny --metrics --every 5 --tag t=b --run '" + z + "' --output '" + d.path("m2.tsv") +
         "' '" + d.path("z/ovrana/gb") + "'");
  Ran bands = quorin("plot compare --metric pd --by t --output '" + d.path("b.svg") + "' '" +
                         d.path("m1.tsv") + "' '" + d.path("m2.tsv") + "'",
                     true);
  // The differing windows bring a notice and not a failure: the figure is still drawn.
  EXPECT_EQ(bands.status, 0) << bands.output;
  EXPECT_NE(bands.output.find("the runs' windows differ: the bands cover "), std::string::npos)
      << bands.output;
  EXPECT_NE(d.read("b.svg").find("t=a (1)"), std::string::npos);

  // From a run directory, pd and living are the metrics replay's: the same
  // figure as from its table.
  quorin("phylogeny --metrics --every 1 --tag run=r07 --run '" + runs.rd + "' --output '" +
         d.path("r07.tsv") + "' '" + runs.gb + "'");
  // So are a diversity variable's and its --data-out table.
  quorin("diversity --y GenoDiv --gif '" + d.path("d.gif") + "' --data-out '" + d.path("div.tsv") +
         "' --tag run=r07 '" + runs.rd + "'");
  // Both tables were tagged run=r07, the name the run has when read from its directory. One
  // metrics table serves pd and living.
  for (auto [metric, table] : {std::pair{"pd", "r07.tsv"}, std::pair{"living", "r07.tsv"},
                               std::pair{"diversity:GenoDiv", "div.tsv"}}) {
    const std::string plot =
        std::string("plot compare --title T --metric ") + metric + " --output ";
    // Asserted, since dir.svg and table.svg are reused: after a failed plot the files of the
    // metric before could be compared and found equal.
    ASSERT_EQ(quorin(plot + "'" + d.path("dir.svg") + "' '" + runs.rd + "'").status, 0);
    ASSERT_EQ(quorin(plot + "'" + d.path("table.svg") + "' '" + d.path(table) + "'").status, 0);
    EXPECT_EQ(d.read("dir.svg"), d.read("table.svg")) << metric;
  }

  // m1.tsv has the tag t but no column named treatment.
  Ran no_tag = quorin("plot compare --metric pd --by treatment --output '" + d.path("x.svg") +
                          "' '" + d.path("m1.tsv") + "'",
                      true);
  EXPECT_EQ(no_tag.status, 1);
  EXPECT_EQ(lines(no_tag.output).at(0), "quorin plot compare: " + d.path("m1.tsv") +
                                            " has no column treatment: --by names a tag of the "
                                            "tables");
  EXPECT_FALSE(d.exists("x.svg"));
}

}  // namespace
