// TSV escapes a tab, a line break or a backslash inside a text as \t, \n, \r
// and \\, the usual convention of tab-separated files that keeps one record
// a line; CSV quotes a field as RFC 4180 does. Lines end in \n either way.
// Every text, JSON's names and members too, is first made valid UTF-8
// without control characters (text::valid_text), so no input can make the
// JSON library refuse a document or a field carry a byte no reader takes.
#include "tables/table_writer.h"

#include <charconv>
#include <cmath>
#include <cstring>

#include "platform/text/valid_text.h"
#include "tables/table_tags.h"

namespace tables {
namespace {

// value with every text in it, names of members too, made valid.
nlohmann::json valid_json(const nlohmann::json& value) {
  if (value.is_string()) {
    return text::valid_text(value.get_ref<const std::string&>());
  }
  if (value.is_array()) {
    nlohmann::json out = nlohmann::json::array();
    for (const nlohmann::json& item : value) {
      out.push_back(valid_json(item));
    }
    return out;
  }
  if (value.is_object()) {
    nlohmann::json out = nlohmann::json::object();
    for (const auto& [name, item] : value.items()) {
      out[text::valid_text(name)] = valid_json(item);
    }
    return out;
  }
  return value;
}

// The JSON text of a value whose texts are valid already; a text that is
// not would be written with U+FFFD rather than end the program.
std::string dump(const nlohmann::json& value) {
  return value.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

// The size test comes first because the subtraction would wrap round for a text shorter than the
// tail.
bool ends_with(std::string_view text, std::string_view tail) {
  return text.size() >= tail.size() && text.substr(text.size() - tail.size()) == tail;
}

}  // namespace

// Matches exactly, so "TSV" in capitals names no format.
std::optional<Format> format_named(std::string_view name) {
  if (name == "tsv") {
    return Format::kTsv;
  }
  if (name == "csv") {
    return Format::kCsv;
  }
  if (name == "json") {
    return Format::kJson;
  }
  return std::nullopt;
}

// The length test wants something before the extension: "a.csv" is CSV, but ".csv" alone gives
// nothing.
std::optional<Format> format_of_path(std::string_view path) {
  for (const char* name : {"tsv", "csv", "json"}) {
    if (ends_with(path, std::string(".") + name) && path.size() > std::strlen(name) + 1) {
      return format_named(name);
    }
  }
  return std::nullopt;
}

TableWriter::TableWriter(std::FILE* out, Format format, Shape shape)
    : out_(out), format_(format), shape_(std::move(shape)) {
  for (const std::string& name : shape_.columns) {
    json_names_.push_back(dump(text::valid_text(name)) + ": ");
  }
  if (std::string clash = tag_clash(shape_.columns); !clash.empty()) {
    refused_ = true;
    if (table_tags.clash.empty()) {
      table_tags.clash = clash;
    }
    return;
  }
  // The tags open every line and every record, the same text each time.
  const char sep = format_ == Format::kTsv ? '\t' : ',';
  for (const Tag& tag : table_tags.tags) {
    if (format_ == Format::kJson) {
      tag_prefix_ +=
          dump(text::valid_text(tag.key)) + ": " + dump(text::valid_text(tag.value)) + ", ";
    } else {
      buf_.clear();
      put_text(tag.value);
      tag_prefix_ += buf_;
      tag_prefix_ += sep;
    }
  }
  buf_.clear();
}

void TableWriter::start() {
  if (started_) {
    return;
  }
  started_ = true;
  if (format_ != Format::kJson) {
    header_line();
    return;
  }
  std::fputc('[', out_);
}

void TableWriter::header_line() {
  buf_.clear();
  const char sep = format_ == Format::kTsv ? '\t' : ',';
  for (const Tag& tag : table_tags.tags) {
    put_text(tag.key);
    buf_ += sep;
  }
  for (std::size_t k = 0; k < shape_.columns.size(); ++k) {
    if (k > 0) {
      buf_ += sep;
    }
    put_text(shape_.columns[k]);
  }
  buf_ += '\n';
  std::fwrite(buf_.data(), 1, buf_.size(), out_);
}

void TableWriter::put_text(std::string_view raw) {
  const std::string valid = text::valid_text(raw);
  const std::string_view text = valid;
  if (format_ == Format::kTsv) {
    for (char ch : text) {
      switch (ch) {
        case '\t':
          buf_ += "\\t";
          break;
        case '\n':
          buf_ += "\\n";
          break;
        case '\r':
          buf_ += "\\r";
          break;
        case '\\':
          buf_ += "\\\\";
          break;
        default:
          buf_ += ch;
      }
    }
    return;
  }
  if (text.find_first_of(",\"\r\n") == std::string_view::npos) {
    buf_ += text;
    return;
  }
  buf_ += '"';
  for (char ch : text) {
    if (ch == '"') {
      buf_ += '"';
    }
    buf_ += ch;
  }
  buf_ += '"';
}

void TableWriter::put_cell(const Cell& c) {
  char num[32];
  switch (c.kind) {
    case Cell::Kind::kInt: {
      auto res = std::to_chars(num, num + sizeof num, c.i);
      buf_.append(num, res.ptr);
      break;
    }
    case Cell::Kind::kReal: {
      // Whole numbers (instruction counts kept as doubles) in all their
      // digits, others in the shortest text that reads back the same.
      auto res = std::abs(c.d) < 9.0e15 && std::trunc(c.d) == c.d
                     ? std::to_chars(num, num + sizeof num, static_cast<std::int64_t>(c.d))
                     : std::to_chars(num, num + sizeof num, c.d);
      buf_.append(num, res.ptr);
      break;
    }
    case Cell::Kind::kText:
      put_text(c.s);
      break;
    case Cell::Kind::kBool:
      buf_ += c.i != 0 ? "true" : "false";
      break;
    case Cell::Kind::kNone:
      break;
  }
}

void TableWriter::put_json_cell(const Cell& c) {
  switch (c.kind) {
    case Cell::Kind::kInt:
      buf_ += dump(c.i);
      break;
    case Cell::Kind::kReal:
      buf_ += dump(c.d);
      break;
    case Cell::Kind::kText:
      buf_ += dump(text::valid_text(c.s));
      break;
    case Cell::Kind::kBool:
      buf_ += c.i != 0 ? "true" : "false";
      break;
    case Cell::Kind::kNone:
      buf_ += "null";
      break;
  }
}

void TableWriter::group(Cells keys) {
  if (refused_) {
    return;
  }
  start();
  keys_.clear();
  std::size_t k = 0;
  for (const Cell& c : keys) {
    buf_.clear();
    if (format_ == Format::kJson) {
      buf_ += json_names_[k++];
      put_json_cell(c);
    } else {
      put_cell(c);
    }
    keys_.push_back(buf_);
  }
}

void TableWriter::row(Cells cells, const nlohmann::json* extra) {
  row(std::span<const Cell>(cells.begin(), cells.size()), extra);
}

void TableWriter::row(std::span<const Cell> cells, const nlohmann::json* extra) {
  if (refused_) {
    return;
  }
  start();
  buf_.clear();
  const bool json = format_ == Format::kJson;
  const char* sep = json ? ", " : format_ == Format::kTsv ? "\t" : ",";
  if (json) {
    buf_ += first_row_ ? "\n{" : ",\n{";
    first_row_ = false;
  }
  buf_ += tag_prefix_;
  bool first = true;
  for (const std::string& key : keys_) {
    if (!first) {
      buf_ += sep;
    }
    first = false;
    buf_ += key;
  }
  std::size_t k = shape_.group_columns;
  for (const Cell& c : cells) {
    if (!first) {
      buf_ += sep;
    }
    first = false;
    if (json) {
      buf_ += json_names_[k++];
      put_json_cell(c);
    } else {
      put_cell(c);
    }
  }
  if (json) {
    if (extra != nullptr) {
      const nlohmann::json valid = valid_json(*extra);
      for (const auto& [name, value] : valid.items()) {
        buf_ += ", ";
        buf_ += dump(name);
        buf_ += ": ";
        buf_ += dump(value);
      }
    }
    buf_ += '}';
  } else {
    buf_ += '\n';
  }
  std::fwrite(buf_.data(), 1, buf_.size(), out_);
}

void TableWriter::finish() {
  if (refused_) {
    return;
  }
  start();
  if (format_ == Format::kJson) {
    std::fputs("\n]\n", out_);
  }
}

// Built from the library's macros, so it gives the version compiled in.
std::string json_library_version() {
  return "nlohmann-json " + std::to_string(NLOHMANN_JSON_VERSION_MAJOR) + "." +
         std::to_string(NLOHMANN_JSON_VERSION_MINOR) + "." +
         std::to_string(NLOHMANN_JSON_VERSION_PATCH);
}

}  // namespace tables
