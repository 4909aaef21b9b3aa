// The script language of headless sessions (tests/e2e/README.md has the
// table). Tokens are separated by white space; a '#' where a token would
// begin starts a comment to the end of the line. "text" types its characters
// (\" and \\ inside stand for " and \); <Name> is a key or one of the
// commands <snap>, <attrs>, <wait>; any other single printable character
// stands for itself.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace console {

struct ScriptToken {
  enum Kind { kKey, kSnap, kAttrs, kWait };
  Kind kind = kKey;
  int key = 0;   // PC key code, for kKey
  int line = 0;  // where it stands in the script, from 1
  bool operator==(const ScriptToken&) const = default;
};

// The tokens of a script, or nothing with error set to "line N: ...".
std::optional<std::vector<ScriptToken>> parse_script(std::string_view text, std::string& error);

}  // namespace console
