// A BlockSink over the Run Info replay: each block's sort tree is read in
// the order run_info writes it, uncapped, into rows that are handed over
// and reused for the next window.
#include "tables/counts.h"

#include <algorithm>
#include <climits>
#include <cstdio>
#include <vector>

#include "rundata/break_line.h"
#include "rundata/follow_replay.h"
#include "summary/size_tree.h"
#include "summary/sort_tree.h"
#include "summary/values.h"
#include "tables/messages.h"

namespace tables {
namespace {

// The Run Info form's field of the window length.
constexpr int kEveryField = 2;

class CountsSink : public summary::BlockSink {
 public:
  CountsSink(bool genotypes, const CountsCallback& each) : index_(genotypes ? 1 : 0), each_(each) {}

  bool wants(int index) const override { return index == index_; }

  // Turns one sort tree into one window. The row buffer is cleared but kept, so its storage serves
  // every window, and the span given to the callback points into it: a callback that wants the
  // rows later has to copy them. An index below 0 becomes label 0, the mark of a whole size class.
  void block(int, const summary::SortTree& s, int update, const summary::BlockWhen& when) override {
    rows_.clear();
    summary::ForEachRecord(s, [&](const summary::gene_dat& e, const summary::pop_dat& d) {
      rows_.push_back({e.t->size, e.index < 0 ? 0 : e.index, d.min, d.max, d.end, d.beg});
      return true;
    });
    // A block with an update length takes the next window number, the whole-run block (update 0)
    // takes 0 and leaves the counter alone. Three windows and the whole run thus arrive as 1, 2,
    // 3, 0.
    each_({update != 0 ? ++windows_ : 0, when.start, when.end, when.sctime, when.stime, update,
           rows_});
  }

 private:
  const int index_;             // the sort trees wanted: 0 classes, 1 genotypes
  // Held by reference, so the callback has to outlive the sink; counts_replay keeps both for the
  // length of the replay.
  const CountsCallback& each_;  // who takes the windows
  std::vector<CountRow> rows_;  // the current window's rows, reused
  int windows_ = 0;             // window blocks handed over
};

}  // namespace

kit::Refusal check_counts(const CountsValues& values, bool followed) {
  // Values outside int are brought to its nearest end before the check. A plain cast could wrap
  // them into a plausible length: 5000000000 would become 705032704.
  const int every =
      values.every < INT_MIN ? INT_MIN : static_cast<int>(std::min<long>(values.every, INT_MAX));
  const summary::RunInfoValues run_info{values.directory, values.input, every};
  if (followed) {
    return summary::run_info_check(run_info, kEveryField);
  }
  return kit::first_refusal(run_info, summary::run_info_check, summary::kRunInfoFields);
}

summary::Result counts_blocks(const CountsValues& values,
                              summary::Progress& progress,
                              summary::BlockSink& sink,
                              const rundata::FollowOptions* follow) {
  // The same upper bound as in check_counts, so the replay runs with the length that was checked.
  int every = values.every > INT_MAX ? INT_MAX : static_cast<int>(values.every);
  if (follow == nullptr) {
    return summary::run_info_blocks(values.directory, values.input, every, sink, progress);
  }
  rundata::FollowReplay follower(*follow);
  summary::Result res =
      summary::run_info_blocks(values.directory, values.input, every, sink, progress, &follower);
  // The follower lives only in this call, so its trouble is copied into the result once the replay
  // is over.
  res.trouble = follower.trouble();
  return res;
}

summary::Result counts_replay(const CountsValues& values,
                              summary::Progress& progress,
                              const CountsCallback& each_window,
                              const rundata::FollowOptions* follow) {
  CountsSink sink(values.genotypes, each_window);
  return counts_blocks(values, progress, sink, follow);
}

std::string class_name(std::int32_t size, std::int32_t label) {
  char lbl[4];
  summary::Int2Lbl(label, lbl);
  return class_name(size, std::string_view(lbl));
}

// The size is padded to four digits and never cut: 80 with "aaa" gives "0080aaa", 12345 gives
// "12345aaa". The longest 32-bit size takes 11 characters, well within the buffer.
std::string class_name(std::int32_t size, std::string_view label) {
  char name[24];
  std::snprintf(name, sizeof name, "%04ld", static_cast<long>(size));
  return name + std::string(label);
}

// The 6 is the number of leading columns that window_group fills once per window; the seven after
// them come from count_row. Changing a column here means changing the matching call too, as the
// values are matched by position.
Shape summary_shape() {
  return Shape{{"window", "whole_run", "window_start", "window_end", "window_start_millions",
                "window_end_millions", "taxon", "genome_size", "label", "count_min", "count_max",
                "count_end", "count_start"},
               6};
}

void window_group(TableWriter& w, int number, std::uint64_t start, std::uint64_t end) {
  w.group({number, number == 0, start, end, rundata::instant_millions(start),
           rundata::instant_millions(end)});
}

void count_row(TableWriter& w,
               std::int32_t size,
               std::string_view label,
               std::int32_t min,
               std::int32_t max,
               std::int32_t end,
               std::int32_t beg) {
  // A size class gets "---" in its name only; its label column stays empty.
  const std::string name = class_name(size, label.empty() ? std::string_view("---") : label);
  w.row({name, size, label, min, max, end, beg});
}

summary::Result write_counts(const CountsValues& values,
                             summary::Progress& progress,
                             TableWriter& w,
                             const rundata::FollowOptions* follow) {
  auto each = [&](const CountsWindow& win) {
    window_group(w, win.number, win.start, win.end);
    char lbl[4];
    for (const CountRow& r : win.rows) {
      summary::Int2Lbl(r.label, lbl);
      count_row(w, r.size, r.label == 0 ? std::string_view() : lbl, r.min, r.max, r.end, r.beg);
    }
    // A followed run may go on for long, so each finished window is pushed out at once instead of
    // waiting in a buffer for the next.
    if (follow != nullptr) {
      w.flush();
    }
  };
  summary::Result res = counts_replay(values, progress, each, follow);
  // Genotypes asked of a run without labels would give a table of no rows
  // that looks like a run without classes.
  if (res.outcome == summary::Outcome::kDone && values.genotypes && res.genotypes == 0) {
    // This is known only after the replay, when the windows' groups have already gone to the
    // writer, so the caller has to go by the result and not by whether there was output.
    return summary::fail(summary::Outcome::kBadInput, kNoGenotypes);
  }
  return res;
}

}  // namespace tables
