// Helpers of the table tests: a table written to a string, and a JSON
// document laid out again as the TSV of the same shape, so that a test can
// hold the JSON and the TSV of one command to the same numbers.
#pragma once

#include <cstdio>
#include <cstdlib>
#include <functional>
#include <string>

#include "tables/table_writer.h"

namespace testing_tables {

// What fill writes through a TableWriter of that format and shape; finish()
// is called when fill returns true.
inline std::string table_text(tables::Format format,
                              const tables::Shape& shape,
                              const std::function<bool(tables::TableWriter&)>& fill) {
  char* buf = nullptr;
  std::size_t len = 0;
  std::FILE* f = open_memstream(&buf, &len);
  {
    tables::TableWriter w(f, format, shape);
    if (fill(w)) {
      w.finish();
    }
  }
  std::fclose(f);
  std::string text(buf, len);
  std::free(buf);
  return text;
}

// A JSON value as the TSV writer writes it: numbers as numbers, texts bare.
inline std::string tsv_value(const nlohmann::json& v) {
  if (v.is_number_float() && v.get<double>() == static_cast<double>(v.get<std::int64_t>())) {
    return std::to_string(v.get<std::int64_t>());
  }
  return v.is_string() ? v.get<std::string>() : v.dump();
}

// The TSV of the table a JSON array of records holds (texts without tabs).
inline std::string json_as_tsv(const std::string& json, const tables::Shape& shape) {
  auto doc = nlohmann::json::parse(json);
  std::string out;
  for (std::size_t k = 0; k < shape.columns.size(); ++k) {
    out += (k > 0 ? "\t" : "") + shape.columns[k];
  }
  out += '\n';
  for (const auto& row : doc) {
    for (std::size_t k = 0; k < shape.columns.size(); ++k) {
      out += (k > 0 ? "\t" : "") + tsv_value(row.at(shape.columns[k]));
    }
    out += '\n';
  }
  return out;
}

}  // namespace testing_tables
