// Tag keys are kept to the letters of an identifier so that a tag column
// reads back as a variable in R, pandas or a shell without quoting.
#include "tables/table_tags.h"

#include <algorithm>
#include <filesystem>

#include "platform/files/paths.h"

namespace tables {

TagState table_tags;

namespace {

bool key_char(char c) {
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_';
}

}  // namespace

std::string run_name_of(std::string_view directory) {
  // Absolute, so that "ovrana/rd" or "c:\ovrana\rd" in a run's directory
  // is named by that directory.
  std::error_code ec;
  std::filesystem::path path =
      std::filesystem::absolute(files::resolve(std::string(directory)), ec).lexically_normal();
  std::vector<std::string> parts;
  for (const std::filesystem::path& part : path) {
    if (!part.empty() && part != "/" && part != ".") {
      parts.push_back(part.string());
    }
  }
  if (parts.size() >= 3 && (parts.back() == "rd" || parts.back() == "gb") &&
      parts[parts.size() - 2] == "ovrana") {
    return parts[parts.size() - 3];
  }
  return parts.empty() ? std::string("/") : parts.back();
}

std::string set_table_tags(const std::vector<std::string>& given, std::string_view directory) {
  std::vector<Tag> tags;
  for (const std::string& text : given) {
    std::size_t eq = text.find('=');
    if (eq == std::string::npos || eq == 0) {
      return "--tag " + text + " is not KEY=VALUE";
    }
    Tag tag{text.substr(0, eq), text.substr(eq + 1)};
    if (!std::all_of(tag.key.begin(), tag.key.end(), key_char)) {
      return "--tag " + text + ": a KEY is letters, digits and _";
    }
    if (std::any_of(tags.begin(), tags.end(), [&](const Tag& t) { return t.key == tag.key; })) {
      return "--tag " + tag.key + " is given twice";
    }
    if (tag.key == "run" && tag.value == "auto") {
      tag.value = run_name_of(directory);
    }
    tags.push_back(std::move(tag));
  }
  table_tags.tags = std::move(tags);
  table_tags.clash.clear();
  return "";
}

std::string tag_clash(const std::vector<std::string>& columns) {
  for (const Tag& tag : table_tags.tags) {
    if (std::find(columns.begin(), columns.end(), tag.key) != columns.end()) {
      return "tag " + tag.key + " is a column of the table";
    }
  }
  return "";
}

void reset_table_tags() {
  table_tags = TagState{};
}

}  // namespace tables
