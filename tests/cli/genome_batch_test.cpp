// "quorin template" and "quorin probe" on hand-built genebanks: what they
// print, and the form checks' messages with exit status 1.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "cli/subcommands.h"
#include "genome/align.h"
#include "genome/genebank.h"
#include "support/genebank_writer.h"
#include "support/run_shell.h"
#include "support/scratch_dir.h"

namespace {

using genome::Instruction;

// What one in-process call of a subcommand left behind: its exit status and the text it put on
// each stream, kept apart so that a test can require an error message with nothing on standard
// output.
struct Outcome {
  int status;
  std::string out;
  std::string err;
};

// Calls the command's main function inside the test process, not through a shell, so globals such
// as genome::align can still be read afterwards. The arguments are taken by value because argv
// needs pointers to writable characters, and these copies live until the command has returned.
Outcome run(int (*command)(int, char**), std::vector<std::string> args) {
  std::vector<char*> argv;
  for (std::string& a : args) {
    argv.push_back(a.data());
  }
  ::testing::internal::CaptureStdout();
  ::testing::internal::CaptureStderr();
  int status = command(static_cast<int>(argv.size()), argv.data());
  // Text still in the stdio buffer has to reach the captured descriptor before the capture is read
  // back.
  std::fflush(stdout);
  Outcome o{status, ::testing::internal::GetCapturedStdout(),
            ::testing::internal::GetCapturedStderr()};
  return o;
}

// Splits at newlines. An empty line in the middle is kept as an empty string, but the newline that
// ends the text adds no element: "a\n\nb\n" gives three lines, not four.
std::vector<std::string> lines_of(const std::string& text) {
  std::vector<std::string> lines;
  std::stringstream ss(text);
  for (std::string line; std::getline(ss, line);) {
    lines.push_back(line);
  }
  return lines;
}

// Gives each test a fresh genebank directory with an 80-instruction genome and a 45-instruction
// probe cut from it. The genebank and align globals are reset first because commands run in this
// process share them, and one test's state would otherwise reach the next.
class BatchTest : public ::testing::Test {
 protected:
  void SetUp() override {
    genome::genebank.reset();
    genome::align.reset();
    genome_test::write_text(dir_ / "opcode.map", genome_test::test_map_text());
    gene_ = genome_test::random_genome(8, 80);
    for (auto& b : gene_) {
      // The remainder is 0 to 23, so each value lands in 8 to 31; 30, for example, becomes 14. The
      // template instructions 0 and 1 then occur only where the lines below put them, which is why
      // the template test can expect exactly two rows.
      b = static_cast<Instruction>(8 + b % 24);  // no template instructions by chance
    }
    // Fills positions 10 to 13: the jmp itself, then its template 0 0 1. Position 14 holds a value
    // of 8 or more, which ends the template.
    const Instruction uses[] = {2, 0, 0, 1};  // jmp 001 at 10
    std::copy(std::begin(uses), std::end(uses), gene_.begin() + 10);
    // Fills positions 40 to 44: the adr, then the four template instructions 1 1 0 1, one longer
    // than the jmp's so that --min 4 can tell them apart.
    const Instruction more[] = {5, 1, 1, 0, 1};  // adr 11011 at 40
    std::copy(std::begin(more), std::end(more), gene_.begin() + 40);
    genome_test::Bank big;
    big.size = 80;
    big.entries = {{.label = "aaa", .genome = gene_}};
    genome_test::write_bank(dir_ / "0080.gen", big);
    // The probe: genome 5..24 and 31..55, six genome instructions left out.
    std::vector<Instruction> probe(gene_.begin() + 5, gene_.begin() + 25);
    // Positions 25 to 30 are skipped. The pieces hold 20 and 25 instructions, together the 45 that
    // the bank's size and file name give.
    probe.insert(probe.end(), gene_.begin() + 31, gene_.begin() + 56);
    genome_test::Bank small;
    small.size = 45;
    small.entries = {{.label = "aaa", .genome = probe}};
    genome_test::write_bank(dir_ / "0045.gen", small);
  }
  testing_support::ScratchDir scratch_;
  // Initialised from scratch_, so it must stay declared after it.
  std::filesystem::path dir_ = scratch_.path();
  std::vector<Instruction> gene_;
};

TEST_F(BatchTest, TemplateWritesATsvRowPerUse) {
  Outcome o = run(cli::template_main, {"template", dir_.string(), "0080.gen", "aaa"});
  EXPECT_EQ(o.status, 0) << o.err;
  EXPECT_EQ(o.out,
            "genome\tfile\tlocus\tmnemonic\ttemplate\n"
            "0080aaa\t0080.gen\t10\tjmp\tnop001\n"
            "0080aaa\t0080.gen\t40\tadr\tnop1101\n");
  // The jmp's template has three instructions and drops out; the adr's has exactly four and stays,
  // so the minimum is inclusive.
  o = run(cli::template_main, {"template", "--min", "4", dir_.string(), "0080.gen", "aaa"});
  EXPECT_EQ(o.out,
            "genome\tfile\tlocus\tmnemonic\ttemplate\n0080aaa\t0080.gen\t40\tadr\tnop1101\n");
}

// The program itself, from the genebank directory: every row names the
// genome and the file that were searched, as they were typed.
TEST_F(BatchTest, TemplateRowsNameTheGenomeAndItsFile) {
  auto ran = testing_support::run_shell(
      "cd '" + dir_.string() + "' && '" QUORIN_BINARY "' template --format json . 0080.gen aaa");
  ASSERT_EQ(ran.status, 0) << ran.output;
  const auto doc = nlohmann::json::parse(ran.output);
  ASSERT_EQ(doc.size(), 2u);
  // The whole object is compared, so an added or missing field fails too, and locus has to be a
  // number, not a string.
  EXPECT_EQ(doc[1], nlohmann::json({{"genome", "0080aaa"},
                                    {"file", "0080.gen"},
                                    {"locus", 40},
                                    {"mnemonic", "adr"},
                                    {"template", "nop1101"}}));
}

TEST_F(BatchTest, TemplateChecksFailWithTheFormsMessages) {
  struct Case {
    std::vector<std::string> args;
    std::string err;
  };
  // Each case gets one check further than the one before: no directory, then a directory without
  // the file, then a file without the genotype.
  const Case cases[] = {
      {{dir_.string() + "/none", "0080.gen", "aaa"},
       "quorin template: directory not found: " + dir_.string() + "/none\n"},
      {{dir_.string(), "0081.gen", "aaa"},
       "quorin template: file not found: " + dir_.string() + "/0081.gen\n"},
      {{dir_.string(), "0080.gen", "aab"}, "quorin template: genotype not contained in file\n"},
  };
  for (const Case& c : cases) {
    std::vector<std::string> args = {"template"};
    args.insert(args.end(), c.args.begin(), c.args.end());
    Outcome o = run(cli::template_main, args);
    EXPECT_EQ(o.status, 1);
    EXPECT_EQ(o.err, c.err);
    EXPECT_EQ(o.out, "");
  }
  // An option value that is not a number is a usage error, status 2, unlike the failed checks
  // above with status 1.
  EXPECT_EQ(run(cli::template_main, {"template", "--min", "x", "a", "b", "c"}).status, 2);
}

TEST_F(BatchTest, ProbePrintsPlacementsThenTheMatchRows) {
  // Given in either order, the 80-instruction genotype is the genome.
  for (bool swapped : {false, true}) {
    std::vector<std::string> g = {dir_.string(), "0080.gen", "aaa"};
    std::vector<std::string> p = {dir_.string(), "0045.gen", "aaa"};
    if (swapped) {
      std::swap(g, p);
    }
    std::vector<std::string> args = {"probe"};
    args.insert(args.end(), g.begin(), g.end());
    args.insert(args.end(), p.begin(), p.end());
    Outcome o = run(cli::probe_main, args);
    ASSERT_EQ(o.status, 0) << o.err;
    std::vector<std::string> lines = lines_of(o.out);
    // Six records less one merge, an empty line, five rows of two lines.
    ASSERT_EQ(lines.size(), 5u + 1 + 5) << o.out;
    // The first piece starts at genome position 5, all 45 probe instructions match, six genome
    // instructions have no partner, and the gap comes after the 20 instructions of the first
    // piece.
    EXPECT_EQ(lines[0], "position:    5   fit:  45   diff:  6   idpos:  20");
    EXPECT_EQ(lines[5], "");
    // The leading space shifts everything by one: genome position k is at column k + 1, so
    // position 5 is at column 6. A row holds 76 positions, which leaves 76 to 79 for the second.
    std::string genome_row = " ";
    for (int k = 0; k < 76; ++k) {
      genome_row += genome::inst_letter(gene_[static_cast<std::size_t>(k)]);
    }
    EXPECT_EQ(lines[6], genome_row);
    // The probe from genome position 5, the six marks after its index 20.
    EXPECT_EQ(lines[7].substr(0, 6), "      ");
    // Columns 6 to 25 are probe indices 0 to 19, the same as genome positions 5 to 24. Column 26
    // holds index 20 and is not compared; the marks follow from column 27.
    EXPECT_EQ(lines[7].substr(6, 20), genome_row.substr(6, 20));
    EXPECT_EQ(lines[7].substr(27, 6), "++++++");
    EXPECT_EQ(lines[9], genome_row.substr(0, 1) + std::string(1, genome::inst_letter(gene_[76])) +
                            std::string(1, genome::inst_letter(gene_[77])) +
                            std::string(1, genome::inst_letter(gene_[78])) +
                            std::string(1, genome::inst_letter(gene_[79])));
    EXPECT_EQ(lines[10], "");
  }
}

// --matches N is the number of placements shown: N windows in the JSON, N
// placements in the pair view, every one where N passes the list; the help
// says so.
TEST_F(BatchTest, ProbeMatchesIsTheNumberOfPlacementsShown) {
  const std::string probe = "cd '" + dir_.string() + "' && '" QUORIN_BINARY "' probe --matches ";
  const std::string genomes = " . 0080.gen aaa . 0045.gen aaa";
  for (int n : {0, 1, 2, 99}) {
    auto json = testing_support::run_shell(probe + std::to_string(n) + " --format json" + genomes);
    ASSERT_EQ(json.status, 0) << n;
    const auto placements = nlohmann::json::parse(json.output);
    int windows = 0;
    for (const auto& p : placements) {
      // Placements beyond the first N are still listed in the JSON, only without a window, so the
      // array's size alone would not show what --matches did.
      windows += p.contains("window") ? 1 : 0;
    }
    const int shown = std::min<int>(n, static_cast<int>(placements.size()));
    EXPECT_EQ(windows, shown) << n;
    // The status is not checked here: it is grep's, which is 1 when it counts no lines, as it must
    // for N = 0. Its output is still "0" then.
    auto pair = testing_support::run_shell(probe + std::to_string(n) + " --format pair" + genomes +
                                           " | grep -c identity");
    EXPECT_EQ(pair.output, std::to_string(shown) + "\n") << n;
  }
  auto help = testing_support::run_shell("'" QUORIN_BINARY "' probe --help");
  EXPECT_NE(help.output.find("--matches N           the number of placements shown"),
            std::string::npos)
      << help.output;
}

TEST_F(BatchTest, ProbeChecksAndMatchCount) {
  Outcome o = run(cli::probe_main,
                  {"probe", dir_.string(), "0080.gen", "aaa", dir_.string(), "0045.gen", "abc"});
  EXPECT_EQ(o.status, 1);
  EXPECT_EQ(o.err, "quorin probe: genotype not contained in probefile\n");
  o = run(cli::probe_main,
          {"probe", dir_.string(), "0080.gen", "aaa", "/nonexistent", "0045.gen", "aaa"});
  EXPECT_EQ(o.err, "quorin probe: probepath not found: /nonexistent\n");
  // More matches than records: every record is drawn, none beyond.
  o = run(cli::probe_main, {"probe", "--matches", "99", dir_.string(), "0080.gen", "aaa",
                            dir_.string(), "0045.gen", "aaa"});
  EXPECT_EQ(o.status, 0);
  // Read from the global the command worked on, which shows that the 99 asked for was brought down
  // to the number of records.
  EXPECT_EQ(genome::align.num_match, genome::align.asize);
  // No match drawn: only the genome rows.
  o = run(cli::probe_main, {"probe", "--matches", "0", dir_.string(), "0080.gen", "aaa",
                            dir_.string(), "0045.gen", "aaa"});
  EXPECT_EQ(o.status, 0);
  std::vector<std::string> lines = lines_of(o.out);
  // As many lines as with matches drawn: five placements, an empty line and five lines of rows.
  // The list does not shrink with --matches 0; only the probe's row at index 7 becomes empty.
  ASSERT_EQ(lines.size(), 11u);
  // The leading space and 76 letters; the second genome row below has the space and the remaining
  // four.
  EXPECT_EQ(lines[6].size(), 77u);
  EXPECT_EQ(lines[7], "");
  EXPECT_EQ(lines[9].size(), 5u);
  EXPECT_EQ(lines[10], "");
}

}  // namespace
