// say() fills a message by hand rather than through printf, so that a text
// of any length goes in whole.
#include "tables/messages.h"

namespace tables {

std::string say(const char* format, std::initializer_list<std::string_view> texts) {
  std::string text;
  auto next = texts.begin();
  for (const char* p = format; *p != '\0'; ++p) {
    if (p[0] == '%' && p[1] == 's' && next != texts.end()) {
      text += *next++;
      ++p;
    } else {
      text += *p;
    }
  }
  return text;
}

}  // namespace tables
