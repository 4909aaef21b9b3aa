// Figures written to files: the format by extension, the --size text, a
// PNG of the size asked for, an SVG that parses and keeps its texts as
// text, and nothing left behind when the file cannot be written.
#include "plots/figure.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "support/figure_files.h"
#include "support/scratch_dir.h"
#include "support/test_support.h"

namespace plots {
namespace {

using testing_support::read_file;
using testing_support::ScratchDir;

// The extension is what follows the last dot of the file name itself. Hence "png" has none, "a."
// has an empty one, and the dot in "dir.png/file" belongs to the directory.
TEST(FigureFormat, ByExtensionInEitherCase) {
  EXPECT_EQ(figure_format("a/b.png"), FigureFormat::kPng);
  EXPECT_EQ(figure_format("B.SVG"), FigureFormat::kSvg);
  EXPECT_EQ(figure_format("x.Pdf"), FigureFormat::kPdf);
  for (const char* bad : {"a.gif", "png", "dir.png/file", "a.", ""}) {
    EXPECT_FALSE(figure_format(bad)) << bad;
  }
}

// The whole text must match: a lower-case x, no blanks, no sign or fraction, and both numbers
// above zero. "1x20001" has the right form but is refused for its height.
TEST(FigureSize, WholeNumbersTimesWholeNumbers) {
  auto size = parse_figure_size("640x480");
  ASSERT_TRUE(size);
  EXPECT_EQ(size->width, 640);
  EXPECT_EQ(size->height, 480);
  for (const char* bad :
       {"640", "640x", "x480", "0x10", "10x-5", "6.5x4", "640X480", "1x20001", " 640x480"}) {
    EXPECT_FALSE(parse_figure_size(bad)) << bad;
  }
}

TEST(Figure, APngHasTheSizeAskedFor) {
  ScratchDir dir;
  std::string path = dir.path() + "/f.png";
  Figure figure;
  ASSERT_EQ(figure.open(path, FigureFormat::kPng, {300, 120}), "");
  figure.text(10, 10, "label", kTextPoints, {});
  ASSERT_EQ(figure.finish(), "");
  EXPECT_EQ(png_size(read_file(path)), std::make_pair(300, 120));
  EXPECT_DOUBLE_EQ(figure.width(), 300 / png_pixels_per_point(kDefaultDpi));
}

TEST(Figure, APngRecordsItsResolution) {
  ScratchDir dir;
  std::string path = dir.path() + "/f.png";
  Figure figure;
  ASSERT_EQ(figure.open(path, FigureFormat::kPng, {30, 20}, 150), "");
  ASSERT_EQ(figure.finish(), "");
  std::string png = read_file(path);
  // Right after the header: length 9, pHYs, 5906 pixels per metre twice, metres.
  ASSERT_GT(png.size(), 54u);
  EXPECT_EQ(png.substr(33, 8), std::string("\0\0\0\x09pHYs", 8));
  EXPECT_EQ(png.substr(41, 9), std::string("\0\0\x17\x12\0\0\x17\x12\x01", 9));
  EXPECT_EQ(png_size(png), std::make_pair(30, 20));
}

// A bare < or & would make the XML ill-formed, so the file must hold them escaped. svg_texts gives
// them back unescaped, in the order they were drawn.
TEST(Figure, AnSvgKeepsItsTextsAsEscapedText) {
  ScratchDir dir;
  std::string path = dir.path() + "/f.svg";
  Figure figure;
  ASSERT_EQ(figure.open(path, FigureFormat::kSvg, {200, 100}), "");
  figure.text(10, 10, "a < b & c", kTextPoints, {});
  figure.text(50, 50, "upright", kTextPoints, {0.5, 0, true});
  ASSERT_EQ(figure.finish(), "");
  std::vector<std::string> texts = svg_texts(read_file(path));
  EXPECT_EQ(texts, (std::vector<std::string>{"a < b & c", "upright"}));
}

// A figure drawn for a page that links its classes: a band's outline (in
// page points, whatever the transform) and a text of the same name become
// links; a figure of its own, and a name not linked, stay as they were.
TEST(Figure, LinkedClassesBecomeLinksOverTheirShapes) {
  std::string linked;
  std::string alone;
  for (bool links : {true, false}) {
    Figure figure;
    ASSERT_EQ(figure.open("page", FigureFormat::kSvg, {200, 100}), "");
    if (links) {
      figure.link_classes("row-");
    }
    cairo_t* cr = figure.cr();
    cairo_translate(cr, 10, 20);
    cairo_rectangle(cr, 0, 0, 30, 40);
    figure.link("0080aaa");
    cairo_fill(cr);
    cairo_move_to(cr, 0, 50);
    cairo_line_to(cr, 60, 50);
    figure.link("0045a&b", 4);
    cairo_stroke(cr);
    figure.text(100, 10, "0080aaa", kTextPoints, {});
    figure.text(100, 30, "other", kTextPoints, {});
    ASSERT_TRUE(figure.finish_into(links ? linked : alone));
  }
  EXPECT_NE(linked.find("<a href=\"#row-0080aaa\"><title>0080aaa</title><path class=\"link\" "
                        "d=\"M10.00 20.00L40.00 20.00L40.00 60.00L10.00 60.00ZM10.00 20.00\" "
                        "fill=\"#000\" fill-opacity=\"0\"/></a>"),
            std::string::npos)
      << linked;
  EXPECT_NE(
      linked.find("<a href=\"#row-0045a&amp;b\"><title>0045a&amp;b</title><path class=\"link\" "
                  "d=\"M10.00 70.00L70.00 70.00\" fill=\"none\" stroke=\"#000\" "
                  "stroke-opacity=\"0\" stroke-width=\"4.00\"/></a>"),
      std::string::npos)
      << linked;
  EXPECT_NE(linked.find("<a href=\"#row-0080aaa\"><title>0080aaa</title><text"), std::string::npos);
  EXPECT_NE(linked.find(">other</text>\n"), std::string::npos);
  EXPECT_EQ(svg_texts(linked), (std::vector<std::string>{"0080aaa", "other"}));
  EXPECT_EQ(alone.find("<a "), std::string::npos);
  EXPECT_EQ(svg_texts(alone), svg_texts(linked));
}

// A search backwards from position 0 can match only at the very start, where the PDF signature
// belongs. /Count is the number of pages in the page tree.
TEST(Figure, APdfIsOnePage) {
  ScratchDir dir;
  std::string path = dir.path() + "/f.pdf";
  Figure figure;
  ASSERT_EQ(figure.open(path, FigureFormat::kPdf, {200, 100}), "");
  figure.text(10, 10, "pdf", kTextPoints, {});
  ASSERT_EQ(figure.finish(), "");
  std::string pdf = read_file(path);
  EXPECT_EQ(pdf.rfind("%PDF-", 0), 0u);
  EXPECT_NE(pdf.find("/Count 1"), std::string::npos);
}

// The missing directory goes unnoticed by open and is reported by finish, so a caller must check
// both results. The empty scratch directory also shows that "missing" was not created on the way.
TEST(Figure, AFileThatCannotBeWrittenIsNamedAndNothingIsLeft) {
  ScratchDir dir;
  std::string path = dir.path() + "/missing/f.png";
  Figure figure;
  ASSERT_EQ(figure.open(path, FigureFormat::kPng, {10, 10}), "");
  EXPECT_EQ(figure.finish(), "cannot write " + path);
  EXPECT_TRUE(std::filesystem::is_empty(dir.path()));
}

}  // namespace
}  // namespace plots
