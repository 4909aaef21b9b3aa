// A TSV or CSV file is copied record by record after its header, through
// the tables' reader; the fields of each row are counted on the way, so
// that a row cut short or a line of another table is caught. A JSON table is an array of flat
// records; each record's names must be the first file's first record's, in their order.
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

template <typename... Texts>
std::string say(const char* format, const Texts&... texts) {
  std::string text(4096, '\0');
  int n = std::snprintf(text.data(), text.size(), format, texts.c_str()...);
  text.resize(n > 0 ? std::min<std::size_t>(static_cast<std::size_t>(n), text.size() - 1) : 0);
  return text;
}

std::string cut_short(const std::string& path) {
  return say(kMergeCut, path);
}

std::string columns_differ(const std::string& path, const std::string& first) {
  return say(kMergeColumnsDiffer, path, first);
}

std::string cannot_read(const std::string& path) {
  return say(kCannotRead, path);
}

std::string not_records(const std::string& path) {
  return say(kMergeNotRecords, path);
}

// The last byte of the file that is not white space, or -1 for none.
int last_mark(std::FILE* in) {
  long end = 0;
  if (std::fseek(in, 0, SEEK_END) != 0 || (end = std::ftell(in)) < 0) {
    return -1;
  }
  for (long at = end - 1; at >= 0; --at) {
    std::fseek(in, at, SEEK_SET);
    int c = std::getc(in);
    if (c != ' ' && c != '\n' && c != '\r' && c != '\t') {
      return c;
    }
  }
  return -1;
}

// The first pass: each file opens, holds the first's header, and ends
// where a table ends (a line break; for JSON, the array's bracket).
std::string check_files(const std::vector<std::string>& paths, Format format, bool given) {
  std::string header;
  for (const std::string& path : paths) {
    if (format_of_path(path) && *format_of_path(path) != format) {
      return say(kMergeOtherFormat, path, std::string(format_name(*format_of_path(path))),
                 std::string(format_name(format)),
                 given ? std::string("--format says") : paths.front() + " is");
    }
    File in = open_table(path);
    if (!in) {
      return cannot_read(path);
    }
    if (format == Format::kJson) {
      int first = std::getc(in.get());
      while (first == ' ' || first == '\n' || first == '\r' || first == '\t') {
        first = std::getc(in.get());
      }
      if (first != '[') {
        return not_records(path);
      }
      if (last_mark(in.get()) != ']') {
        return cut_short(path);
      }
      continue;
    }
    TextTableReader reader(in.get(), format);
    if (!reader.next()) {
      return say(kMergeNoHeader, path);
    }
    if (reader.cut()) {
      return cut_short(path);
    }
    if (header.empty()) {
      header = reader.raw();
    } else if (reader.raw() != header) {
      return columns_differ(path, paths.front());
    }
    int last = last_mark(in.get());
    std::fseek(in.get(), -1, SEEK_END);
    if (last >= 0 && std::getc(in.get()) != '\n') {
      return cut_short(path);
    }
  }
  return "";
}

std::string copy_text_rows(const std::vector<std::string>& paths, Format format, std::FILE* out) {
  std::size_t header_fields = 0;
  for (std::size_t k = 0; k < paths.size(); ++k) {
    File in = open_table(paths[k]);
    if (!in) {
      return cannot_read(paths[k]);
    }
    TextTableReader reader(in.get(), format);
    reader.next();
    if (k == 0) {
      header_fields = reader.fields().size();
      std::fwrite(reader.raw().data(), 1, reader.raw().size(), out);
    }
    while (reader.next()) {
      if (reader.cut()) {
        return cut_short(paths[k]);
      }
      if (reader.fields().size() != header_fields) {
        return say(kMergeFields, paths[k], std::to_string(reader.line()),
                   std::to_string(reader.fields().size()), std::to_string(header_fields));
      }
      std::fwrite(reader.raw().data(), 1, reader.raw().size(), out);
    }
    if (std::ferror(in.get())) {
      return cannot_read(paths[k]);
    }
  }
  return "";
}

std::string dump(const nlohmann::json& value) {
  return value.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

std::string copy_json_records(const std::vector<std::string>& paths, std::FILE* out) {
  std::vector<std::string> names;  // the first record's, in order
  bool first_record = true;
  std::fputc('[', out);
  for (const std::string& path : paths) {
    File in = open_table(path);
    if (!in) {
      return cannot_read(path);
    }
    nlohmann::ordered_json records = nlohmann::ordered_json::parse(in.get(), nullptr, false);
    if (records.is_discarded()) {
      return cut_short(path);
    }
    if (!records.is_array()) {
      return not_records(path);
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
        return columns_differ(path, paths.front());
      }
      line = first_record ? "\n{" : ",\n{";
      first_record = false;
      bool first = true;
      for (const auto& [name, value] : record.items()) {
        line += first ? "" : ", ";
        first = false;
        line += dump(name) + ": " + dump(value);
      }
      line += '}';
      std::fwrite(line.data(), 1, line.size(), out);
    }
  }
  std::fputs("\n]\n", out);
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
  if (std::string refused = check_files(paths, format, format_given); !refused.empty()) {
    return refused;
  }
  return format == Format::kJson ? copy_json_records(paths, out)
                                 : copy_text_rows(paths, format, out);
}

}  // namespace tables
