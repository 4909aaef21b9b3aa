// Blocks come from rundata's SummaryCursor; this file only decides what a
// table may be made of: every block whole, up to a whole-run block.
#include "tables/summary_table.h"

#include <algorithm>
#include <cstdio>
#include <vector>

#include "platform/files/paths.h"
#include "rundata/break_line.h"
#include "rundata/run_summary.h"
#include "rundata/summary_reader.h"
#include "summary/values.h"
#include "tables/counts.h"
#include "tables/messages.h"

namespace tables {
namespace {

// The arguments must fit the printf format, so names are passed as c_str(). A message longer than
// the buffer is cut at 511 characters.
template <typename... Args>
summary::Result refuse(const char* format, Args... args) {
  char text[512];
  std::snprintf(text, sizeof text, format, args...);
  return summary::fail(summary::Outcome::kBadInput, text);
}

struct WindowTimes {
  int number = 0;           // 1, 2, ...; 0 for the whole run
  std::uint64_t start = 0;  // instructions
  std::uint64_t end = 0;
};

// The windows' bounds, rebuilt from the headers by the replay's rules: a
// window opens at the threshold the replay reached (a multiple of the
// window length, the first past the replay's start), or where the header
// says when that lies before the threshold (the replay's start, a fragment
// header) or past the next one (its first event, after a gap longer than a
// window), or when the threshold is no later than the last window opened;
// it ends where the next one opens. The file does not say where the
// replay ended: the last window ends at its next threshold, and the whole
// run where the last window does (where it starts, without windows).
std::vector<WindowTimes> window_times(const std::vector<rundata::SummaryBlock>& blocks) {
  std::vector<WindowTimes> times(blocks.size());
  std::uint64_t threshold = 0;       // millions
  std::size_t last = blocks.size();  // the last window block so far
  int number = 0;
  for (std::size_t k = 0; k < blocks.size(); ++k) {
    const rundata::SummaryHeader& h = blocks[k].header;
    const std::uint64_t at = rundata::clock_instant(h.sctime, h.stime);
    if (h.update == 0) {
      times[k] = {0, at, last < k ? times[last].end : at};
      continue;
    }
    const std::uint64_t length = static_cast<std::uint64_t>(h.update);
    if (number == 0) {
      threshold = length;
    }
    WindowTimes& t = times[k];
    t.number = ++number;
    if (number == 1 || h.sctime < threshold) {
      t.start = at;
      while (threshold < h.sctime) {
        threshold += length;
      }
    } else {
      const std::uint64_t opens = rundata::clock_instant(threshold, 0);
      const bool past = h.sctime >= threshold + length || opens <= times[last].start;
      t.start = past ? at : opens;
      threshold += length;
    }
    t.end = std::max(rundata::clock_instant(threshold, 0), t.start);
    if (last < k) {
      times[last].end = t.start;
    }
    last = k;
  }
  return times;
}

}  // namespace

// A named input wins even when genotypes is set; the flag only picks between the two default
// names.
std::string summary_input(const SummaryValues& values) {
  if (!values.input.empty()) {
    return values.input;
  }
  return values.genotypes ? rundata::kRunInfoGName : rundata::kRunInfoName;
}

kit::Refusal check_summary(const SummaryValues& values) {
  // The directory and input file rules of Run Info: fields 0 and 1.
  const summary::RunInfoValues run_info{values.directory, summary_input(values)};
  return kit::first_refusal(run_info, summary::run_info_check, 2);
}

summary::Result write_summary(const SummaryValues& values, TableWriter& w) {
  const std::string name = summary_input(values);
  auto text = rundata::summary_read_file(files::join(values.directory, name));
  if (!text) {
    return refuse(kCannotRead, name.c_str());
  }
  using Status = rundata::SummaryRead::Status;
  rundata::SummaryCursor cursor(std::move(*text));
  std::vector<rundata::SummaryBlock> blocks;
  bool whole_run = false;
  for (;;) {
    rundata::SummaryRead read = cursor.next();
    if (read.status == Status::kEnd) {
      break;
    }
    if (read.status == Status::kCutShort) {
      return refuse(kSummaryCut, name.c_str(), read.block.line);
    }
    if (read.status == Status::kNotHeader || read.status == Status::kOutOfRange) {
      return refuse(kSummaryBadLine, read.line, name.c_str());
    }
    whole_run = whole_run || read.block.header.update == 0;
    blocks.push_back(std::move(read.block));
  }
  if (!whole_run) {
    return refuse(kSummaryNoWholeRun, name.c_str());
  }
  std::vector<WindowTimes> times = window_times(blocks);
  for (std::size_t k = 0; k < blocks.size(); ++k) {
    window_group(w, times[k].number, times[k].start, times[k].end);
    for (const rundata::SummaryRecord& r : blocks[k].records) {
      const std::string_view label = r.label.starts_with('-') ? std::string_view() : r.label;
      count_row(w, r.size, label, r.min, r.max, r.end, r.beg);
    }
  }
  summary::Result res;
  return res;
}

}  // namespace tables
