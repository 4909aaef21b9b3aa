// The parser of the script language of "quorin --script": a script is
// either a list of tokens, each on a line of the script, or refused with a
// message that names the line.
#include <string>
#include <string_view>

#include "platform/console/script_parser.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::string_view text(reinterpret_cast<const char*>(data), size);
  std::string error;
  auto tokens = console::parse_script(text, error);
  if (!tokens) {
    if (error.rfind("line ", 0) != 0) {
      __builtin_trap();
    }
    return 0;
  }
  int lines = 1;
  for (char c : text) {
    lines += c == '\n';
  }
  for (const console::ScriptToken& t : *tokens) {
    if (t.line < 1 || t.line > lines) {
      __builtin_trap();
    }
  }
  return 0;
}
