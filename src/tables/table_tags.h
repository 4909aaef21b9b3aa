// The tags of a run: KEY=VALUE pairs from the command line that every table
// of the command carries as its first columns (run=r07 seed=7), so that the
// tables of many runs can be joined into one and still say which run each
// row came from. Held once for the process, because a command writes its
// tables from deep inside its replay; the table writer takes them from here.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace tables {

struct Tag {
  std::string key;    // letters, digits and _
  std::string value;  // any text
};

struct TagState {
  std::vector<Tag> tags;  // in the order given, the columns' order
  std::string clash;      // set by a writer whose table has a column named as a tag
};
extern TagState table_tags;

// The value of run=auto: the run directory's name. A run laid out as the
// simulator does (NAME/ovrana/rd, NAME/ovrana/gb) is named by NAME, the
// directory above ovrana; any other directory by its last component. The
// path is made absolute first: "ovrana/rd" is named by the working
// directory.
std::string run_name_of(std::string_view directory);

// Takes the --tag values given, in order: each KEY=VALUE, KEY of letters,
// digits and _, no KEY twice; run=auto names the run by directory. The
// message for the first that is refused ("--tag seed7 is not KEY=VALUE"),
// or "" when all are taken; table_tags holds them after "".
std::string set_table_tags(const std::vector<std::string>& given, std::string_view directory);

// "tag KEY is a column of the table" for the first tag that names one of
// columns, or "".
std::string tag_clash(const std::vector<std::string>& columns);

// Back to no tags, for tests.
void reset_table_tags();

}  // namespace tables
