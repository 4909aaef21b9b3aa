// The notices of a series' end from the names in its directory, worked out
// by hand: which later number is named, what is not a number of the series,
// and a series that left nothing unread says nothing.
#include "rundata/series_notice.h"

#include <gtest/gtest.h>

namespace rundata {
namespace {

TEST(SeriesEndNotices, NameTheNextFileNotRead) {
  const struct Case {
    const char* what;
    std::string first, base;
    int end;
    std::set<std::string> names;
    std::vector<std::string> notices;
  } cases[] = {
      {"nothing after the end", "break.1", "break", 3, {"break.1", "break.2", "run_info"}, {}},
      {"the lowest number past the end, not the first in name order",
       "break.1",
       "break",
       3,
       {"break.1", "break.2", "break.10", "break.4.gz"},
       {"break.4.gz not read: the series ends at break.3, which is missing"}},
      {"names that are no number of the series",
       "break.1",
       "break",
       2,
       {"break.1", "break.05", "break.4x", "break.", "breaking.4", "break.4.bak"},
       {}},
      {"the named first file's twin, and a later one's",
       "break.1",
       "break",
       3,
       {"break.1", "break.1.gz", "break.2", "break.2.gz"},
       {"break.1.gz not read: break.1 is read in its place",
        "break.2.gz not read: break.2 is read in its place"}},
      {"a first file named by its compressed name has no twin",
       "break.1.gz",
       "break",
       2,
       {"break.1.gz"},
       {}},
      {"a first file without a number",
       "run",
       "run",
       2,
       {"run", "run.3"},
       {"run.3 not read: the series ends at run.2, which is missing"}},
      {"a longer base with nothing numbered after it",
       "averylongbasename.1",
       "averylongbas",
       2,
       {"averylongbasename.1"},
       {}},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(series_end_notices(c.first, c.base, c.end, c.names), c.notices) << c.what;
  }
}

}  // namespace
}  // namespace rundata
