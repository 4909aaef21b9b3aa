// The counts of a run straight from its break files: the Run Info replay
// with every class whose highest count in a window is above 0, not the 55
// that run_info keeps, handed over window by window so that nothing but the
// classes alive is held. Start at counts_replay; write_counts makes a table.
#pragma once

#include <cstdint>
#include <functional>
#include <span>
#include <string>

#include "platform/kit/refusal.h"
#include "rundata/follow.h"
#include "summary/analysis.h"
#include "tables/table_writer.h"

namespace tables {

// What a counts replay is asked for.
struct CountsValues {
  std::string directory;          // the run directory
  std::string input = "break.1";  // the first file of the series
  long every = 100;               // window length, millions of instructions; 0: whole run only
  bool genotypes = false;         // genotypes (as run_info.g) instead of size classes
};

// The check of the Run Info form on these values: empty when they are
// accepted, else the refusal. A followed run (rundata/follow.h) need not be
// there yet: its directory and first file are not looked for.
kit::Refusal check_counts(const CountsValues& values, bool followed = false);

// One class in one window, with Run Info's statistics.
struct CountRow {
  std::int32_t size = 0;   // genome size
  std::int32_t label = 0;  // label number ("aaa" is 1), 0 for the size class as a whole
  std::int32_t min = 0;    // as run_info's: 0, or the lowest count below 0
  std::int32_t max = 0;    // highest count in the window, above 0
  std::int32_t end = 0;    // count at the end of the window
  std::int32_t beg = 0;    // count at its start
};

// The rows of one window, by decreasing highest count as run_info lists
// them (among equal counts smaller sizes, then lower labels, first).
struct CountsWindow {
  int number = 0;                  // 1, 2, ... in time order; 0 for the whole run
  std::uint64_t start = 0;         // the window's bounds by the replay's thresholds,
  std::uint64_t end = 0;           // instructions (summary::BlockWhen)
  std::uint32_t sctime = 0;        // its first event's time as run_info's header gives
  std::uint32_t stime = 0;         // it: millions, and instructions within the million
  int update = 0;                  // the window length, 0 for the whole run
  std::span<const CountRow> rows;  // valid during the call only
};

// Called once per window, in the replay's order, then once for the whole
// run; never twice at once, but maybe on another thread than the caller's.
using CountsCallback = std::function<void(const CountsWindow&)>;

// The replay with its blocks going to sink as they are, for a reader that
// wants a few of each window's numbers and not every row (the abundance
// figure). values must have passed check_counts.
// follow, when given: the run is followed as it is written, until the
// follow ends (a Result's trouble says why when the run went wrong).
summary::Result counts_blocks(const CountsValues& values,
                              summary::Progress& progress,
                              summary::BlockSink& sink,
                              const rundata::FollowOptions* follow = nullptr);

// The replay. values must have passed check_counts. A Result that is not
// kDone carries the batch commands' message (a bad line, a fatal tree
// error); windows before the failure have been handed over already.
summary::Result counts_replay(const CountsValues& values,
                              summary::Progress& progress,
                              const CountsCallback& each_window,
                              const rundata::FollowOptions* follow = nullptr);

// A class's name as the run summaries write it: "0080aaa", "0080---", from
// the label's number or its text.
std::string class_name(std::int32_t size, std::int32_t label);
std::string class_name(std::int32_t size, std::string_view label);

// The columns of the counts and run summary tables.
Shape summary_shape();
// The group keys of a window's rows in those tables.
void window_group(TableWriter& w, int number, std::uint64_t start, std::uint64_t end);
// One row of those tables. label: the three letters, or empty for a size class.
void count_row(TableWriter& w,
               std::int32_t size,
               std::string_view label,
               std::int32_t min,
               std::int32_t max,
               std::int32_t end,
               std::int32_t beg);
// The replay written as a table to w (the rows of every window as they come).
// Followed, each window's rows are sent on as soon as it ends.
summary::Result write_counts(const CountsValues& values,
                             summary::Progress& progress,
                             TableWriter& w,
                             const rundata::FollowOptions* follow = nullptr);

}  // namespace tables
