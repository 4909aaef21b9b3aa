// Trace set-up rules and the check of the Trace values; the form, the batch
// command and the display use them. The class check reads the whole-run
// block the replay will scale by, so a class it does not hold is refused
// before a line without a scale is drawn.
#include "displays/trace_setup.h"

#include <algorithm>
#include <cctype>
#include <cstddef>
#include <cstdio>
#include <cstdlib>

#include "displays/messages.h"
#include "graphics/world.h"
#include "rundata/summary_reader.h"

namespace displays {

tracest tracest_setup(float y_res) {
  // The time value is cleared over 6 cells, room for the 16-bit clock's
  // "-32768", so a longer value leaves no digits behind; the X label starts
  // past them.
  if (y_res == 480) {
    return {16, 10, 10, 4, 6};
  }
  if (y_res == 200) {
    return {8, 10, 5, 4, 6};
  }
  return {};
}

std::string trace_class_text(int size, const std::string& label, int genotypes) {
  char buf[32];
  if (genotypes) {
    std::snprintf(buf, sizeof buf, "%d%s", size, label.c_str());
  } else {
    std::snprintf(buf, sizeof buf, "%d", size);
  }
  return buf;
}

std::optional<TraceClass> trace_parse_class(const std::string& text, int genotypes) {
  // A decimal size, then the first word after it, as the field was always
  // scanned ("%d%s"): "80aaa", "80 aaa" and "80" alone all name a class.
  const char* start = text.c_str();
  char* end = nullptr;
  long size = std::strtol(start, &end, 10);
  if (end == start) {
    return std::nullopt;
  }
  const char* word = end;
  while (*word != '\0' && std::isspace(static_cast<unsigned char>(*word))) {
    ++word;
  }
  const char* word_end = word;
  while (*word_end != '\0' && !std::isspace(static_cast<unsigned char>(*word_end))) {
    ++word_end;
  }
  TraceClass c{static_cast<int>(size), {}};
  if (genotypes && word_end != word) {
    c.label.assign(word, static_cast<std::size_t>(std::min<std::ptrdiff_t>(word_end - word, 3)));
  }
  return c;
}

namespace {

// The refusal of a class that the whole-run block does not hold among the
// classes a replay uses, naming the ones it holds.
kit::Refusal class_refusal(const TraceValues& v, const std::string& text) {
  std::optional<PopulationSummary> summary = population_read_summary(v.directory, v.genotypes);
  if (!summary) {
    return {};  // the replay says which file is missing
  }
  rundata::SummaryCursor cursor(std::move(summary->text));
  rundata::SummaryRead total = cursor.whole_run();
  if (total.status != rundata::SummaryRead::Status::kBlock &&
      total.status != rundata::SummaryRead::Status::kCutShort) {
    return {};  // the replay refuses a summary without its whole-run block
  }
  const std::vector<rundata::SummaryRecord>& records = total.block.records;
  // The classes species_array_setup puts in use: the count, or the bar count below it.
  const int count = std::max(total.block.header.num_sp, 0);
  int in_use = count > v.bars ? std::max(static_cast<int>(v.bars), 0) : count;
  in_use = std::min({in_use, kSpMax, static_cast<int>(records.size())});
  const std::optional<TraceClass> wanted = trace_parse_class(text, summary->genotypes);
  std::string held;
  for (int i = 0; i < in_use; ++i) {
    const rundata::SummaryRecord& r = records[static_cast<std::size_t>(i)];
    const std::string label = r.label.substr(0, 3);
    if (wanted && r.size == wanted->size && (!summary->genotypes || label == wanted->label)) {
      return {};
    }
    held += ' ' + trace_class_text(r.size, label, summary->genotypes);
  }
  char head[96];
  std::snprintf(head, sizeof head, msg::kNoSuchClass, text.c_str(), summary->name.c_str());
  return {head + (held.empty() ? std::string(" none") : held), 2, 1};
}

}  // namespace

kit::Refusal trace_check(const TraceValues& v, int field) {
  switch (field) {
    case 0:
      return shell::directory_refusal(v.directory);
    case 2:
      return class_refusal(v, v.gen_x);
    case 3:
      return class_refusal(v, v.gen_y);
    case 4:
      return population_axis_error(v.axes);
    default:
      return {};
  }
}

TraceProposal trace_propose(int genotypes) {
  const species* ex = &population.sp[0];
  const species* ey = &population.sp[1];
  if (ex->size < 57 && ey->size > 56) {
    std::swap(ex, ey);
  }
  return {trace_class_text(ex->size, ex->label, genotypes),
          trace_class_text(ey->size, ey->label, genotypes)};
}

void trace_set_shrink(float shrink) {
  graphics::PlotState& pl = graphics::plot;
  pl.xln = pl.yln = shrink;
  pl.xo = (1 - shrink) / 2;
  pl.yo = 1 - shrink;
}

}  // namespace displays
