// The one escaping of the markup quorin writes: figures and the report page.
#include "plots/markup.h"

#include "platform/text/valid_text.h"

namespace plots {

std::string markup_escaped(std::string_view raw) {
  const std::string valid = text::valid_text(raw);
  std::string out;
  out.reserve(valid.size());
  for (char c : valid) {
    switch (c) {
      case '&':
        out += "&amp;";
        break;
      case '<':
        out += "&lt;";
        break;
      case '>':
        out += "&gt;";
        break;
      case '"':
        out += "&quot;";
        break;
      default:
        out += c;
    }
  }
  return out;
}

}  // namespace plots
