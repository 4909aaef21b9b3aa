// Loading run-summary blocks into sp. The reader (rundata/summary_reader.h)
// hands out each block as values: a summary that ends early, or a block that
// holds fewer records than its header says, loads what is there and leaves
// the next header for the next load, so the window blocks stay in step.
#include "displays/population.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <optional>

#include "displays/messages.h"
#include "platform/files/paths.h"
#include "rundata/break_line.h"
#include "rundata/run_summary.h"
#include "rundata/summary_reader.h"

namespace displays {

PopulationBlock population;

namespace {

// The run summary while its blocks are read: open from
// population_open_summary to population_close_summary.
std::optional<rundata::SummaryCursor> summary;
// Used only in the text of a refusal; closing the summary leaves it as it was.
std::string summary_name;  // the open summary's file name
// The blocks of a followed run, in place of the summary; empty when none.
std::function<rundata::SummaryBlock()> live_source;

}  // namespace

void population_reset() {
  population_close_summary();
  population = PopulationBlock{};
}

// The returned genotypes tells which file was read, not which was asked for: a request for
// genotypes that falls back to run_info comes back as 0.
std::optional<PopulationSummary> population_read_summary(const std::string& directory,
                                                         int genotypes) {
  if (genotypes) {
    if (auto text = rundata::summary_read_file(files::join(directory, rundata::kRunInfoGName))) {
      return PopulationSummary{rundata::kRunInfoGName, std::move(*text), 1};
    }
  }
  if (auto text = rundata::summary_read_file(files::join(directory, rundata::kRunInfoName))) {
    return PopulationSummary{rundata::kRunInfoName, std::move(*text), 0};
  }
  return std::nullopt;
}

bool population_open_summary(const std::string& directory, int& genotypes) {
  population_close_summary();
  std::optional<PopulationSummary> read = population_read_summary(directory, genotypes);
  if (!read) {
    return false;
  }
  // Written only after a successful read, so a failure leaves the caller's flag alone.
  genotypes = read->genotypes;
  population_open_text(std::move(read->text), std::move(read->name));
  return true;
}

ReplayResult population_open_replay(const std::string& directory, int genotypes) {
  ReplayResult result;
  if (!population_open_summary(directory, genotypes)) {
    result.error = msg::kRunInfoNotFound;
    return result;
  }
  // Set before the refusal is checked, so the caller learns the summary's kind even when the
  // replay is refused.
  result.genotypes = genotypes;
  result.error = population_summary_refusal();
  if (!result.error.empty()) {
    population_close_summary();
  }
  return result;
}

// Leaves live_source alone, and species_array_setup asks that first; population_open_summary
// therefore closes everything before it calls this.
void population_open_text(std::string text, std::string name) {
  summary.emplace(std::move(text));
  summary_name = std::move(name);
}

void population_open_live(std::function<rundata::SummaryBlock()> source) {
  // Must come before the assignment, because closing also drops live_source.
  population_close_summary();
  live_source = std::move(source);
}

void population_close_summary() {
  live_source = nullptr;
  summary.reset();
}

namespace {

void clear_entries() {
  // All 55, not only the bars wanted: the trace proposal reads entry 1 even
  // when the bar count is below 2.
  for (int i = 0; i < kSpMax; ++i) {
    species& s = population.sp[i];
    s.size = 0;
    s.num = 0;
    s.max = 0;
    s.xpm = 0;
    s.min = 0;
    std::strcpy(s.label, "---");
  }
}

}  // namespace

std::string population_summary_refusal() {
  if (!summary) {
    return msg::kNoWholeRunBlock;
  }
  if (const int line = summary->first_out_of_range_line()) {
    char text[160];
    std::snprintf(text, sizeof text, msg::kSummaryBadLine, line, summary_name.c_str());
    return text;
  }
  const bool whole = summary->has_whole_run();
  // The search for the whole-run block may move the cursor, and the window blocks must then be
  // read from the first.
  summary->rewind();
  return whole ? std::string() : msg::kNoWholeRunBlock;
}

bool population_time_span(double& start, double& end) {
  if (!summary) {
    return false;
  }
  using Status = rundata::SummaryRead::Status;
  bool windows = false;
  for (;;) {
    rundata::SummaryRead read = summary->next();
    if (read.status != Status::kBlock && read.status != Status::kCutShort) {
      break;
    }
    const rundata::SummaryHeader& h = read.block.header;
    // The whole-run block has update 0 and is no window, so it does not widen the span.
    if (h.update <= 0) {
      continue;
    }
    const double at = rundata::clock_millions(h.sctime, h.stime);
    start = windows ? std::min(start, at) : at;
    // A window ends at its start plus its update interval: windows of 10 starting at 0 and 10 give
    // a span of 0 to 20.
    end = windows ? std::max(end, at + h.update) : at + h.update;
    windows = true;
  }
  summary->rewind();
  return windows;
}

// Clears the old block before it looks for a new one, so a failed load leaves no stale classes. It
// does not set population.species; run_info_load does that from *tnum_sp.
bool species_array_setup(int* tnum_sp, double nbr, bool next_block, Axis axis) {
  PopulationBlock& ps = population;
  clear_entries();
  ps.num_sp = 0;
  ps.max_max = 0;
  *tnum_sp = 0;
  using Status = rundata::SummaryRead::Status;
  rundata::SummaryRead read;
  // A live source makes one block per call, so next_block has no say here.
  if (live_source) {
    read.status = Status::kBlock;
    read.block = live_source();
    // The loop that fills sp has no bound of its own, so a live block is trimmed to the array's
    // size here, while the summary's reads are given the same limit. The header still announces
    // the full count.
    if (read.block.records.size() > kSpMax) {
      read.block.records.resize(kSpMax);
    }
  } else if (summary) {
    read = next_block ? summary->next(kSpMax) : summary->whole_run(kSpMax);
  }
  if (read.status != Status::kBlock && read.status != Status::kCutShort) {
    return false;
  }
  const rundata::SummaryHeader& header = read.block.header;
  int count = std::max(header.num_sp, 0);
  ps.block_ctime = header.sctime;
  ps.block_time = header.stime;
  ps.update = header.update;
  *tnum_sp = count;
  ps.num_sp = count;
  // Limits the classes in use, not the count reported: 12 announced with nbr 8 gives num_sp 8 and
  // *tnum_sp 12. A fraction in nbr is dropped, and a negative nbr gives 0.
  if (count > nbr) {
    ps.num_sp = nbr > 0 ? static_cast<int>(nbr) : 0;
  }
  int loaded = 0;
  // Loads every record at hand, even those past num_sp, so entries beyond the bars in use are
  // filled too.
  for (const rundata::SummaryRecord& r : read.block.records) {
    species& s = ps.sp[loaded++];
    s.size = r.size;
    // A longer label is cut to the record's 3 letters.
    std::snprintf(s.label, sizeof s.label, "%.3s", r.label.c_str());
    s.max = r.max;
    s.num = r.beg;
    // Widened before multiplying, because the product can pass 32 bits: 65535 x 40001 is
    // 2,621,465,535.
    s.min = std::int64_t{s.size} * s.max;
  }
  // The header's count and nbr may both exceed the array: 70 announced with nbr 60 leaves 60, cut
  // here to 55.
  ps.num_sp = std::min(ps.num_sp, kSpMax);
  // Only the entries in use set the scale, so a higher class past num_sp does not count. Under
  // kNone max_max stays 0.
  for (int i = 0; i < ps.num_sp; ++i) {
    if (axis == Axis::kPop && ps.sp[i].max > ps.max_max) {
      ps.max_max = ps.sp[i].max;
    } else if (axis == Axis::kInst && static_cast<float>(ps.sp[i].min) > ps.max_max) {
      ps.max_max = static_cast<float>(ps.sp[i].min);
    }
  }
  return true;
}

std::string population_time_label(unsigned long ctime) {
  // The cast to 16 bits makes the wrap: 40000 shows as -25536.
  return std::to_string(static_cast<int>(static_cast<std::int16_t>(ctime)));
}

const char* population_axis_error(const std::string& axis) {
  return axis == "pop" || axis == "inst" ? nullptr : msg::kPopOrInst;
}

int spcmp2(const void* s1, const void* s2) {
  const auto* a = static_cast<const species*>(s1);
  const auto* b = static_cast<const species*>(s2);
  if (a->size != b->size) {
    return a->size < b->size ? 1 : -1;
  }
  bool a_whole = std::strcmp(a->label, "---") == 0;
  bool b_whole = std::strcmp(b->label, "---") == 0;
  // Needs its own test, since '-' comes before the letters in strcmp order and "---" would
  // otherwise sort first within its size.
  if (a_whole != b_whole) {
    return a_whole ? 1 : -1;
  }
  return std::strcmp(a->label, b->label);
}

int spcmp3(const species& a, const species& b, Axis axis) {
  if (axis == Axis::kPop) {
    return a.max < b.max ? 1 : (a.max > b.max ? -1 : 0);
  }
  if (axis == Axis::kInst) {
    return a.min < b.min ? 1 : (a.min > b.min ? -1 : 0);
  }
  // Under kNone all classes compare equal, so the stable sort leaves them in the order loaded.
  return 0;
}

// Stable sorts, so classes that compare equal keep the order of the file.
void population_sort() {
  // Only entries in use move; classes loaded past num_sp stay where they are and cannot be sorted
  // into view.
  std::stable_sort(population.sp.begin(), population.sp.begin() + population.num_sp,
                   [](const species& a, const species& b) { return spcmp2(&a, &b) < 0; });
}

void population_sort(Axis axis) {
  std::stable_sort(population.sp.begin(), population.sp.begin() + population.num_sp,
                   [axis](const species& a, const species& b) { return spcmp3(a, b, axis) < 0; });
}

}  // namespace displays
