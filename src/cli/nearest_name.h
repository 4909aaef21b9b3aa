// The name a mistyped word most likely meant, for "unknown command" and
// "unknown kind" messages: the closest of the known names by edit distance
// (a letter added, dropped, changed, or two neighbours swapped), offered only
// when it is close enough to be a slip rather than another word.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace cli {

// "; did you mean NAME?" for the name of names nearest to word, when it is
// at most two edits away and fewer than half of word's letters; else "".
std::string did_you_mean(std::string_view word, const std::vector<std::string_view>& names);

// The names of the subcommands, with help and version, which also stand
// first on a command line.
std::vector<std::string_view> command_names();

}  // namespace cli
