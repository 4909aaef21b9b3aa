// What a series says when it ends normally but leaves files of the run
// unread: a number missing or empty while higher ones exist (break.1,
// break.2, break.4), a plain file read where a compressed one of the same
// number lies too, a first file whose base is longer than the series rule
// reads (the part before the first '.', at most 12 characters). The replay
// keeps the rule and names the next file it did not read; the program's
// front decides where that goes (stderr in batch, the status line of a
// display). Start at series_end_notices.
#pragma once

#include <set>
#include <string>
#include <string_view>
#include <vector>

namespace rundata {

struct SeriesNotices {
  // Shows one notice: set by the program's front; null shows nothing.
  void (*show)(const std::string& text) = nullptr;
  std::string last;  // the notices of the series that ended last, one a line; "" for none
};
extern SeriesNotices series_notices;
// Back to program start, for tests.
void series_notices_reset();

// The notices of a series whose first file is `first` and whose numbered
// files are `base`.2, 3, ..., that ended at number `end` (missing, or
// empty), given the names in their directory.
std::vector<std::string> series_end_notices(std::string_view first,
                                            std::string_view base,
                                            int end,
                                            const std::set<std::string>& names);

// The same for a series in directory (as the replay names it), read from
// the directory, and shown through series_notices; a directory that cannot
// be listed says nothing.
void say_series_end(std::string_view directory,
                    std::string_view first_name,
                    std::string_view base,
                    int end);

}  // namespace rundata
