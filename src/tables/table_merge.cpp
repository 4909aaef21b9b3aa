// Two passes over the files, the same walk each time: the first only
// checks, the second copies. A TSV or CSV file goes record by record
// through the tables' reader, its fields counted, so that a row cut short
// or a line of another table is caught; a JSON table is an array of flat
// records, each with the first record's names in their order.
#include "tables/table_merge.h"

#include <algorithm>
#include <memory>

#include "platform/files/input_file.h"
#include "tables/messages.h"
#include "tables/table_reader.h"

namespace tables {
namespace {

using File = std::unique_ptr<std::FILE, int (*)(std::FILE*)>;

File open_table(const std::string& path) {
  return File(files::fopen_input(path), std::fclose);
}

const char* format_name(Format f) {
  switch (f) {
    case Format::kTsv:
      return "TSV";
    case Format::kCsv:
      return "CSV";
    case Format::kJson:
      return "JSON";
  }
  return "";
}

std::string cut_short(const std::string& path) {
  return say(kTableCut, {path});
}

std::string columns_differ(const std::string& path, const std::string& first) {
  return say(kMergeColumnsDiffer, {path, first});
}

std::string cannot_read(const std::string& path) {
  return say(kCannotRead, {path});
}

std::string not_records(const std::string& path) {
  return say(kTableNotRecords, {path});
}

// The rows of one TSV or CSV file after its header, onto out when it is
// given; header: the first file's header record, set from the first file.
std::string walk_text(const std::string& path,
                      Format format,
                      const std::string& first,
                      std::string& header,
                      std::FILE* out) {
  File in = open_table(path);
  if (!in) {
    return cannot_read(path);
  }
  TextTableReader reader(in.get(), format);
  if (!reader.next()) {
    return say(kTableNoHeader, {path});
  }
  if (reader.cut()) {
    return cut_short(path);
  }
  const std::size_t fields = reader.fields().size();
  if (header.empty()) {
    header = reader.raw();
    if (out != nullptr) {
      std::fwrite(header.data(), 1, header.size(), out);
    }
  } else if (reader.raw() != header) {
    return columns_differ(path, first);
  }
  while (reader.next()) {
    if (reader.cut()) {
      return cut_short(path);
    }
    if (reader.fields().size() != fields) {
      return say(kMergeFields, {path, std::to_string(reader.line()),
                                std::to_string(reader.fields().size()), std::to_string(fields)});
    }
    if (out != nullptr) {
      std::fwrite(reader.raw().data(), 1, reader.raw().size(), out);
    }
  }
  return std::ferror(in.get()) ? cannot_read(path) : "";
}

std::string dump(const nlohmann::ordered_json& value) {
  return value.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace);
}

// The records of one JSON file, onto out when it is given, as the table
// writer lays them out; names: the first record's, set from the first.
std::string walk_json(const std::string& path,
                      const std::string& first,
                      std::vector<std::string>& names,
                      bool& first_record,
                      std::FILE* out) {
  File in = open_table(path);
  if (!in) {
    return cannot_read(path);
  }
  int c = std::getc(in.get());
  while (c == ' ' || c == '\n' || c == '\r' || c == '\t') {
    c = std::getc(in.get());
  }
  if (c != '[') {
    return not_records(path);
  }
  std::ungetc(c, in.get());
  nlohmann::ordered_json records = nlohmann::ordered_json::parse(in.get(), nullptr, false);
  if (records.is_discarded()) {
    return cut_short(path);
  }
  std::string line;
  for (const nlohmann::ordered_json& record : records) {
    if (!record.is_object()) {
      return not_records(path);
    }
    std::vector<std::string> these;
    for (const auto& [name, value] : record.items()) {
      these.push_back(name);
    }
    if (first_record && names.empty()) {
      names = these;
    } else if (these != names) {
      return columns_differ(path, first);
    }
    line = first_record ? "\n{" : ",\n{";
    first_record = false;
    bool first_member = true;
    for (const auto& [name, value] : record.items()) {
      line += first_member ? "" : ", ";
      first_member = false;
      line += dump(name) + ": " + dump(value);
    }
    line += '}';
    if (out != nullptr) {
      std::fwrite(line.data(), 1, line.size(), out);
    }
  }
  return "";
}

// Every file in turn, checked, and copied onto out when it is given.
std::string walk(const std::vector<std::string>& paths,
                 Format format,
                 bool format_given,
                 std::FILE* out) {
  std::string header;
  std::vector<std::string> names;
  bool first_record = true;
  if (format == Format::kJson && out != nullptr) {
    std::fputc('[', out);
  }
  for (const std::string& path : paths) {
    if (format_of_path(path) && *format_of_path(path) != format) {
      return say(kMergeOtherFormat,
                 {path, format_name(*format_of_path(path)), format_name(format),
                  format_given ? std::string("--format says") : paths.front() + " is"});
    }
    std::string refused = format == Format::kJson
                              ? walk_json(path, paths.front(), names, first_record, out)
                              : walk_text(path, format, paths.front(), header, out);
    if (!refused.empty()) {
      return refused;
    }
  }
  if (format == Format::kJson && out != nullptr) {
    std::fputs("\n]\n", out);
  }
  return "";
}

}  // namespace

std::optional<Format> merge_format(const std::vector<std::string>& paths,
                                   std::optional<Format> format) {
  if (format || paths.empty()) {
    return format;
  }
  return format_of_path(paths.front());
}

std::string merge_tables(const std::vector<std::string>& paths,
                         Format format,
                         bool format_given,
                         std::FILE* out) {
  // Checked whole first, so that a refused file leaves nothing, not even on
  // standard output; then copied.
  if (std::string refused = walk(paths, format, format_given, nullptr); !refused.empty()) {
    return refused;
  }
  return walk(paths, format, format_given, out);
}

}  // namespace tables
