// The pieces of the report page as HTML text: escaped text, a table that
// sorts by its header and carries its own CSV as a data URL, a section,
// and the whole page with its style and script inline. Nothing here knows
// about runs; report_page.cpp fills these from a run. Start at page_html.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace report {

struct Table {
  std::string id;                              // the element's id; rows are id + "-" + key
  std::string caption;                         // what the table shows
  std::vector<std::string> columns;            // header names, as in the CSV
  std::vector<bool> numeric;                   // [column] sorts as a number
  std::vector<std::vector<std::string>> rows;  // cells as shown, "" for none
  std::vector<std::string> keys;               // [row] the genotype it is of, or empty
};

// The CSV of a table (RFC 4180, as every table of quorin) as a data URL.
std::string csv_data_url(const Table& table);
// The table with its caption and its CSV link.
std::string table_html(const Table& table);

struct Section {
  std::string id;     // anchor of the section
  std::string title;  // its heading
  std::string body;   // HTML
};

// The whole page. data_json: a JSON object the script reads (each
// genotype's parent, for the line of descent of a class clicked).
std::string page_html(const std::string& title,
                      const std::vector<Section>& sections,
                      const std::string& data_json);

}  // namespace report
