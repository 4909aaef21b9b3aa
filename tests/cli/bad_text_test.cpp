// Texts that are not UTF-8, or hold control bytes, through every kind of
// writer of the real program: a run directory's name, a label edited into
// run_info.g by hand, a genebank file's name, a class named on the command
// line, a title. Each command ends
// with status 0 (not SIGABRT, as the JSON library's refusal made it), its
// file is valid in its format (JSON parsed, SVG read by a strict XML
// parser, TSV and CSV valid UTF-8 without control bytes) and it says so in
// one warning line.
#include <gtest/gtest.h>
#include <libxml/parser.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "support/run_quorin.h"
#include "support/scratch_dir.h"
#include "support/test_support.h"

namespace {

namespace fs = std::filesystem;
using testing_support::ProgramRun;
using testing_support::read_file;
using testing_support::run_quorin;
using testing_support::ScratchDir;

// The bytes of a TSV or CSV file: valid UTF-8, and no control byte but the
// tab and the line feed.
bool valid_table_text(const std::string& text) {
  const bool controls = std::any_of(text.begin(), text.end(), [](char c) {
    const auto b = static_cast<unsigned char>(c);
    return (b < 0x20 && c != '\t' && c != '\n') || b == 0x7f;
  });
  return !controls && xmlCheckUTF8(reinterpret_cast<const xmlChar*>(text.c_str())) != 0;
}

bool parses_as_xml(const std::string& text) {
  xmlDocPtr doc = xmlReadMemory(text.data(), static_cast<int>(text.size()), "figure.svg", nullptr,
                                XML_PARSE_NONET | XML_PARSE_NOERROR | XML_PARSE_NOWARNING);
  xmlFreeDoc(doc);
  return doc != nullptr;
}

bool parses_as_json(const std::string& text) {
  return nlohmann::json::accept(text);
}

const std::string kBadBytes = "\xff\x1b";  // not UTF-8, and the escape byte

class BadText : public testing::Test {
 protected:
  // A demo run in a directory whose name holds kBadBytes, with the label of
  // the first class of every block of run_info.g made kBadBytes and "é"
  // (four bytes, cut to three where a label is), and a genebank file named
  // with kBadBytes.
  static void SetUpTestSuite() {
    base_ = new ScratchDir;
    run_ = base_->path("run" + kBadBytes);
    ASSERT_EQ(run_quorin({"demo", run_, "--events", "5000"}).status, 0);
    ASSERT_EQ(run_quorin({"run-info", rd()}).status, 0);
    std::string g = read_file(rd() + "/run_info.g");
    for (std::size_t at = 0;
         (at = g.find("classes\tmin\tmax\tend\tbeg\n", at)) != std::string::npos;) {
      at += 24;
      std::size_t label = g.find_first_not_of("0123456789", at);
      // The last block is the whole-run one: Trace's classes come from it.
      whole_class_ = std::to_string(std::stoi(g.substr(at, label - at))) + kBadBytes + "\xc3\xa9";
      g.replace(label, 3, kBadBytes + "\xc3\xa9");
    }
    std::ofstream(rd() + "/run_info.g", std::ios::binary) << g;
    fs::copy_file(gb() + "/0080.gen", gb() + "/0080" + kBadBytes + ".gen");
  }
  static void TearDownTestSuite() {
    delete base_;
    base_ = nullptr;
  }
  static std::string rd() { return run_ + "/ovrana/rd"; }
  static std::string gb() { return run_ + "/ovrana/gb"; }

  static ScratchDir* base_;
  static std::string run_;
  static std::string whole_class_;  // the first class of the whole-run block, as --x names it
  ScratchDir out_;
};
ScratchDir* BadText::base_ = nullptr;
std::string BadText::run_;
std::string BadText::whole_class_;

TEST_F(BadText, EveryWriterWritesAValidFileAndSaysSoOnce) {
  const std::string gif = out_.path("g.gif");
  const std::string& class_x = whole_class_;
  const struct {
    const char* what;
    std::vector<std::string> args;  // OUT stands for the output file
    const char* out;                // its name
  } cases[] = {
      {"summary tsv", {"summary", "--genotypes", "--output", "OUT", rd()}, "s.tsv"},
      {"summary csv",
       {"summary", "--genotypes", "--format", "csv", "--output", "OUT", rd()},
       "s.csv"},
      {"summary json",
       {"summary", "--genotypes", "--format", "json", "--output", "OUT", rd()},
       "s.json"},
      {"bars --data tsv", {"bars", "--gif", gif, "--data", "OUT", rd()}, "b.tsv"},
      {"bars --data csv", {"bars", "--gif", gif, "--data", "OUT", rd()}, "b.csv"},
      {"bars --data json", {"bars", "--gif", gif, "--data", "OUT", rd()}, "b.json"},
      {"trace --data json",
       {"trace", "--x", class_x, "--gif", gif, "--data", "OUT", rd()},
       "t.json"},
      {"template json",
       {"template", "--format", "json", "--output", "OUT", gb(), "0080" + kBadBytes + ".gen",
        "aaa"},
       "tp.json"},
      {"plot bars svg", {"plot", "bars", "--output", "OUT", rd()}, "pb.svg"},
      {"plot bars titled svg",
       {"plot", "bars", "--title", "T\x01" + kBadBytes, "--output", "OUT", rd()},
       "pt.svg"},
      {"plot bars titled png",
       {"plot", "bars", "--title", "T\x01" + kBadBytes, "--output", "OUT", rd()},
       "pt.png"},
      {"plot bars titled pdf",
       {"plot", "bars", "--title", "T\x01" + kBadBytes, "--output", "OUT", rd()},
       "pt.pdf"},
      {"plot trace svg", {"plot", "trace", "--x", class_x, "--output", "OUT", rd()}, "pr.svg"},
      {"plot abundance svg",
       {"plot", "abundance", "--genotypes", "--title", rd(), "--output", "OUT", rd()},
       "pa.svg"},
      // The run's name as the title: a figure has none of its own.
      {"plot diversity svg",
       {"plot", "diversity", "--title", rd(), "--output", "OUT", rd()},
       "pd.svg"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const std::string out = out_.path(c.out);
    std::vector<std::string> args = c.args;
    std::replace(args.begin(), args.end(), std::string("OUT"), out);
    ProgramRun ran = run_quorin(args);
    ASSERT_EQ(ran.status, 0) << ran.err;
    const std::string text = read_file(out);
    ASSERT_FALSE(text.empty());
    const std::string kind = fs::path(out).extension().string();
    if (kind == ".json") {
      EXPECT_TRUE(parses_as_json(text)) << text.substr(0, 400);
    } else if (kind == ".svg") {
      EXPECT_TRUE(parses_as_xml(text));
    } else if (kind == ".tsv" || kind == ".csv") {
      EXPECT_TRUE(valid_table_text(text)) << text.substr(0, 400);
    }
    EXPECT_EQ(std::count(ran.err.begin(), ran.err.end(), '\n'), 1) << ran.err;
    EXPECT_EQ(ran.err.find("quorin " + args[0] + ": warning: "), 0u) << ran.err;
    EXPECT_TRUE(valid_table_text(ran.err)) << ran.err;
  }
}

// The mended label reads the same in every format: U+FFFD for the byte that
// is not UTF-8, \x1b for the escape, and what is valid kept.
TEST_F(BadText, TheSameTextIsMendedTheSameWayEverywhere) {
  ASSERT_EQ(run_quorin({"summary", "--genotypes", "--output", out_.path("s.tsv"), rd()}).status, 0);
  ASSERT_EQ(run_quorin({"summary", "--genotypes", "--format", "json", "--output",
                        out_.path("s.json"), rd()})
                .status,
            0);
  ASSERT_EQ(run_quorin({"plot", "bars", "--output", out_.path("p.svg"), rd()}).status, 0);
  const std::string mended = "\xef\xbf\xbd\\x1b\xc3\xa9";
  const std::string cut = "\xef\xbf\xbd\\x1b\xef\xbf\xbd";  // Bars' labels hold three bytes
  // TSV writes the backslash of \x1b as \\.
  EXPECT_NE(out_.read("s.tsv").find("\t\xef\xbf\xbd\\\\x1b\xc3\xa9\t"), std::string::npos);
  const nlohmann::json doc = nlohmann::json::parse(out_.read("s.json"));
  EXPECT_EQ(doc[0]["label"], mended);
  EXPECT_NE(out_.read("p.svg").find(cut + "</text>"), std::string::npos);
}

}  // namespace
