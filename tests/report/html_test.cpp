// The report page's pieces: escaping, a table's CSV link (decoded back and
// compared with the RFC 4180 text), its sortable header and linked rows,
// and a page whose data cannot end its own script.
#include <gtest/gtest.h>

#include <string>

#include "plots/markup.h"
#include "report/html.h"
#include "report/percent_decoded.h"

namespace {

using report_test::percent_decoded;

// Fixed inputs go through the report's markup functions and the returned strings are checked. The
// table from sample() serves both the CSV and the HTML table tests, so a change to it must be
// matched in the expected text of both. The escaped and CSV texts are compared whole, while the
// table and page tests mostly look for fragments.
TEST(HtmlEscaped, EscapesMarkupAndMendsBadText) {
  struct Case {
    std::string in;
    std::string out;
  } cases[] = {
      {"plain 0080aaa", "plain 0080aaa"},
      {"<a href=\"x\">&</a>", "&lt;a href=&quot;x&quot;&gt;&amp;&lt;/a&gt;"},
      {"bad \xff byte", "bad \xEF\xBF\xBD byte"},
      {"bell\ain", "bell\\x07in"},
  };
  // The byte ff cannot occur in UTF-8 and comes out as U+FFFD, the bytes EF BF BD; the bell
  // becomes four visible characters.
  for (const Case& c : cases) {
    EXPECT_EQ(plots::markup_escaped(c.in), c.out) << c.in;
  }
}

// The flags mark peak as the number column. The last list holds one key per row, empty for the
// second.
report::Table sample() {
  return {"genotypes",
          "Some <genotypes>",
          {"genotype", "peak", "note"},
          {false, true, false},
          {{"0080aaa", "120", "a, \"quoted\" one"}, {"0045aaa", "7", ""}},
          {"0080aaa", ""}};
}

TEST(CsvDataUrl, HoldsTheTableAsRfc4180) {
  const std::string url = report::csv_data_url(sample());
  const std::string head = "data:text/csv;charset=utf-8,";
  ASSERT_EQ(url.substr(0, head.size()), head);
  // The search starts past the head, whose own comma would match.
  EXPECT_EQ(url.find_first_of(" \"<>,\n", head.size()), std::string::npos) << url;
  // A note with a comma is quoted and its inner quotes doubled; an empty one leaves a trailing
  // comma.
  EXPECT_EQ(percent_decoded(url.substr(head.size())),
            "genotype,peak,note\n0080aaa,120,\"a, \"\"quoted\"\" one\"\n0045aaa,7,\n");
}

TEST(TableHtml, SortableHeaderAndLinkedRows) {
  const std::string html = report::table_html(sample());
  EXPECT_NE(html.find("<table id=\"genotypes\" class=\"sortable\">"), std::string::npos);
  EXPECT_NE(html.find("<th data-type=\"number\" aria-sort=\"none\"><button type=\"button\">peak"),
            std::string::npos);
  EXPECT_NE(html.find("<tr id=\"genotypes-0080aaa\" data-genotype=\"0080aaa\">"),
            std::string::npos);
  EXPECT_NE(html.find("<tr><td>0045aaa</td>"), std::string::npos)
      << "a row without a key has no id";
  EXPECT_NE(html.find("Some &lt;genotypes&gt;"), std::string::npos);
  EXPECT_NE(html.find("download=\"genotypes.csv\""), std::string::npos);
}

TEST(PageHtml, DataCannotCloseItsScript) {
  const std::string page =
      report::page_html("t", {{"run", "The run", "<p>x</p>\n"}}, R"({"parents":{"</script>":""}})");
  // HTML ends a script at the first closing tag, even inside a JSON string. The quote and colon
  // keep the page's own end tag from matching.
  EXPECT_EQ(page.find("</script>\":"), std::string::npos);
  EXPECT_NE(page.find("\\u003c/script>"), std::string::npos);
  EXPECT_NE(page.find("<nav><a href=\"#run\">The run</a>"), std::string::npos);
  EXPECT_NE(page.find("<section id=\"run\">\n<h2>The run</h2>"), std::string::npos);
  EXPECT_EQ(page.find("http"), std::string::npos) << "the page refers to nothing outside";
}

}  // namespace
