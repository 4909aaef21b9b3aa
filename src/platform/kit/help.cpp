// Help-file lookup: one pass over the lines, collecting the topic's text as
// the format at the top of help.h describes.
#include "platform/kit/help.h"

#include <cstdio>
#include <string>

#include "platform/files/input_file.h"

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
  // Not a regular file: no help there, as for a file that is not there.
  std::FILE* in = files::fopen_input(path);
  if (in == nullptr) {
    return std::nullopt;
  }
  std::string contents;
  char buf[1 << 14];
  std::size_t n = 0;
  while ((n = std::fread(buf, 1, sizeof buf, in)) > 0) {
    contents.append(buf, n);
  }
  std::fclose(in);
  return help_topic(contents, topic);
}

}  // namespace kit
