// The report page's HTML. Its script and style are a few dozen lines of
// our own (page_assets.cpp), inline, so that the file opens anywhere with
// nothing beside it; each table's CSV is written by the tables' own writer
// and percent-encoded into its link.
#include "report/html.h"

#include <cstdio>
#include <memory>

#include "platform/text/valid_text.h"
#include "plots/markup.h"
#include "report/page_assets.h"
#include "tables/table_writer.h"

namespace report {

namespace {

// Builds the report page as one string, from the inside out: a table's rows become CSV text, the
// CSV a link, the table a figure, and the sections a document. table_html gets its link from
// csv_data_url, which chains csv_text and percent_encoded; page_html joins section bodies that are
// already HTML. Captions, titles, ids and cells are escaped here, bodies are not. The script finds
// its elements by the ids, classes and attributes written here, so the two must change together.
std::string csv_text(const Table& table) {
  char* buffer = nullptr;
  std::size_t size = 0;
  std::FILE* memory = open_memstream(&buffer, &size);
  if (memory == nullptr) {
    return {};
  }
  {
    tables::TableWriter w(memory, tables::Format::kCsv, tables::Shape{table.columns});
    std::vector<tables::Cell> cells;
    for (const auto& row : table.rows) {
      cells.assign(row.begin(), row.end());
      w.row(cells);
    }
    w.finish();
  }
  // The buffer and its size are only settled once the stream is flushed or closed, so the close
  // comes before the text is read. The buffer is malloc'd and ours to free, which the owner does
  // even if building the string throws.
  std::fclose(memory);
  std::unique_ptr<char, decltype(&std::free)> owned(buffer, &std::free);
  return std::string(buffer, size);
}

// Every byte but the unreserved ones of RFC 3986 as %XX.
std::string percent_encoded(std::string_view text) {
  static const char* hex = "0123456789ABCDEF";
  std::string out;
  // Unsigned, so that a byte from 0x80 up gives an index of 0 to 15 below and not a negative one:
  // a comma (0x2C) becomes %2C, the byte 0xC3 becomes %C3.
  for (unsigned char c : text) {
    bool plain = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') ||
                 c == '-' || c == '_' || c == '.' || c == '~';
    if (plain) {
      out += static_cast<char>(c);
    } else {
      out += '%';
      out += hex[c >> 4];
      out += hex[c & 15];
    }
  }
  return out;
}

}  // namespace

std::string csv_data_url(const Table& table) {
  return "data:text/csv;charset=utf-8," + percent_encoded(csv_text(table));
}

std::string table_html(const Table& table) {
  // The link goes in unescaped: its percent-encoded part holds no quote, ampersand or "<" that
  // could end the attribute.
  std::string out = "<figure class=\"table\">\n<figcaption>" +
                    plots::markup_escaped(table.caption) + " <a class=\"csv\" download=\"" +
                    plots::markup_escaped(table.id) + ".csv\" href=\"" + csv_data_url(table) +
                    "\">CSV</a></figcaption>\n";
  out += "<table id=\"" + plots::markup_escaped(table.id) + "\" class=\"sortable\">\n<thead><tr>";
  for (std::size_t c = 0; c < table.columns.size(); ++c) {
    bool number = c < table.numeric.size() && table.numeric[c];
    // The script reads both attributes: data-type picks the comparison, and "none" makes the first
    // click sort upwards.
    out += std::string("<th") + (number ? " data-type=\"number\"" : "") +
           " aria-sort=\"none\"><button type=\"button\">" +
           plots::markup_escaped(table.columns[c]) + "</button></th>";
  }
  out += "</tr></thead>\n<tbody>\n";
  for (std::size_t r = 0; r < table.rows.size(); ++r) {
    // A row past the end of keys counts as having none and gets no id. With table id "genotypes",
    // key "0080aaa" gives "genotypes-0080aaa", the form the script looks up.
    const std::string& key = r < table.keys.size() ? table.keys[r] : std::string();
    out += key.empty() ? "<tr>"
                       : "<tr id=\"" + plots::markup_escaped(table.id + "-" + key) +
                             "\" data-genotype=\"" + plots::markup_escaped(key) + "\">";
    for (std::size_t c = 0; c < table.rows[r].size(); ++c) {
      bool number = c < table.numeric.size() && table.numeric[c];
      out += std::string(number ? "<td class=\"n\">" : "<td>") +
             plots::markup_escaped(table.rows[r][c]) + "</td>";
    }
    out += "</tr>\n";
  }
  return out + "</tbody>\n</table>\n</figure>\n";
}

std::string page_html(const std::string& title,
                      const std::vector<Section>& sections,
                      const std::string& data_json) {
  std::string out = "<!DOCTYPE html>\n<html lang=\"en\">\n<head>\n<meta charset=\"utf-8\">\n";
  out += "<meta name=\"viewport\" content=\"width=device-width, initial-scale=1\">\n";
  out += "<title>" + plots::markup_escaped(title) + "</title>\n<style>\n" +
         std::string(kPageStyle) + "</style>\n</head>\n<body>\n<header>\n<h1>" +
         plots::markup_escaped(title) + "</h1>\n<nav>";
  for (const Section& s : sections) {
    out += "<a href=\"#" + plots::markup_escaped(s.id) + "\">" + plots::markup_escaped(s.title) +
           "</a> ";
  }
  out += "</nav>\n</header>\n<main>\n";
  for (const Section& s : sections) {
    out += "<section id=\"" + plots::markup_escaped(s.id) + "\">\n<h2>" +
           plots::markup_escaped(s.title) + "</h2>\n" + s.body + "</section>\n";
  }
  out += "</main>\n<aside id=\"chosen\" hidden></aside>\n";
  // "</" cannot end the script early: the JSON has "<" only as \u003c.
  std::string json;
  for (char c : data_json) {
    json += c == '<' ? std::string("\\u003c") : std::string(1, c);
  }
  // The data and the panel stand before the script, which looks both up as soon as it is parsed.
  out += "<script type=\"application/json\" id=\"report-data\">" + json + "</script>\n";
  out += "<script>\n" + std::string(kPageScript) + "</script>\n</body>\n</html>\n";
  return out;
}

}  // namespace report
