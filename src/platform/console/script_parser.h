// The script language of headless sessions. Tokens are separated by white
// space; '#' where a token would begin starts a comment to the end of the line. "text" types each
// of its characters (\" and \\ stand for " and \); <Name> is a key (<Enter>, <Esc>, <C-Enter>,
// <Tab>, <BS>, <Del>, <Up>, <Down>, <Left>, <Right>, <PgUp>, <PgDn>, <Home>, <End>, <F1>..<F10>,
// <A-x>, <C-x> for a letter x) or a command (<snap>, <attrs>, <wait>); any other single printable
// character stands for itself.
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
