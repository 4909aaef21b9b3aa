// Blocks come from rundata's SummaryCursor; this file only decides what a
// table may be made of: every block whole, up to a whole-run block.
#include "tables/summary_table.h"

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

template <typename... Args>
summary::Result refuse(const char* format, Args... args) {
  char text[512];
  std::snprintf(text, sizeof text, format, args...);
  return summary::fail(summary::Outcome::kBadInput, text);
}

}  // namespace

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
  summary::Result res;
  for (const rundata::SummaryBlock& b : blocks) {
    w.group({rundata::clock_instant(b.header.sctime, b.header.stime), b.header.update});
    for (const rundata::SummaryRecord& r : b.records) {
      const std::string cls = class_name(r.size, r.label);
      const std::string_view label = r.label.starts_with('-') ? std::string_view() : r.label;
      w.row({cls, r.size, label, r.min, r.max, r.end, r.beg});
    }
  }
  return res;
}

}  // namespace tables
