// Help-file lookup: one pass over the lines, collecting the topic's text as
// the format at the top of help.h describes.
#include "platform/kit/help.h"

#include <fstream>
#include <sstream>

namespace kit {

std::optional<std::string> help_topic(std::string_view contents, std::string_view topic) {
  bool inside = false;
  bool found = false;
  std::string text;
  std::string pending;  // line breaks not yet known to be inside the text
  std::size_t start = 0;
  while (start <= contents.size()) {
    std::size_t end = contents.find('\n', start);
    if (end == std::string_view::npos) {
      end = contents.size();
    }
    std::string_view line = contents.substr(start, end - start);
    start = end + 1;
    if (!line.empty() && line.back() == '\r') {
      line.remove_suffix(1);
    }
    if (!line.empty() && line.front() == '#') {
      continue;
    }
    if (line.size() >= 2 && line.front() == '[' && line.back() == ']') {
      if (inside) {
        break;
      }
      inside = line.substr(1, line.size() - 2) == topic;
      found = found || inside;
      continue;
    }
    if (!inside) {
      continue;
    }
    if (line.empty()) {
      if (!text.empty()) {
        pending += '\n';
      }
      continue;
    }
    if (!pending.empty()) {
      text += pending;
      pending.clear();
    } else if (!text.empty()) {
      text += ' ';
    }
    text += line;
  }
  if (!found) {
    return std::nullopt;
  }
  return text;
}

std::optional<std::string> exhlpfyl(const std::string& path, std::string_view topic) {
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    return std::nullopt;
  }
  std::ostringstream contents;
  contents << in.rdbuf();
  return help_topic(contents.str(), topic);
}

}  // namespace kit
