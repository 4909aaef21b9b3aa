// Help-file lookup. A help file is plain text in our own format:
//   - a line "[Topic]" starts a topic; its name is the text between the
//     brackets, matched exactly;
//   - a line starting with '#' is a comment, anywhere;
//   - a topic's text lines are joined with one blank, and an empty line
//     ends a line of the text ("\n"); blank lines at the end are dropped.
// The text before the first topic belongs to none.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace kit {

// The text of topic in the help file at path, or nothing when the file
// cannot be read or has no such topic.
std::optional<std::string> exhlpfyl(const std::string& path, std::string_view topic);

// The same lookup over a help file's contents.
std::optional<std::string> help_topic(std::string_view contents, std::string_view topic);

}  // namespace kit
