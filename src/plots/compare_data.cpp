// A table is read a row at a time and each row adds to its run's series;
// only the series are held, a point per window of each run. A run is told
// by its run tag (or the source it came from) and its value of the --by
// tag, so that a merged table of many runs and a table per run read alike.
#include "plots/compare_data.h"

#include <sys/stat.h>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>

#include <nlohmann/json.hpp>

#include "history/genotype_table.h"
#include "history/phylogeny.h"
#include "platform/files/input_file.h"
#include "plots/diversity_plot.h"
#include "rundata/break_line.h"
#include "summary/progress.h"
#include "tables/counts.h"
#include "tables/messages.h"
#include "tables/phylogeny_metrics.h"
#include "tables/table_reader.h"
#include "tables/table_tags.h"

namespace plots {
namespace {

// The columns quorin's tables give the numbers compared in (docs/tables.md).
constexpr const char* kRunColumn = "run";
constexpr const char* kTimeColumn = "time";
constexpr const char* kTaxonColumn = "taxon";
constexpr const char* kWholeRunColumn = "whole_run";
constexpr const char* kWindowEndColumn = "window_end";
constexpr const char* kCountEndColumn = "count_end";
constexpr const char* kLivingColumn = "living";
constexpr const char* kPdColumn = "pd";

// The comparison's own messages, each %s a text that tables::say puts in.
constexpr const char* kNoColumn = "%s has no column %s: %s";
constexpr const char* kByNeedsTables = "%s is a run directory: --by needs tables with a column %s";
constexpr const char* kNotASource = "%s is neither a run directory nor a table (.tsv, .csv, .json)";
// Filled with the class first and the run second. It is returned when an abundance is asked for
// and a run never held a row of that class.
constexpr const char* kNoCommonClass = "no class %s in run %s: the runs have no class in common";
constexpr const char* kNoPoint = "run %s has no point of the metric";
constexpr const char* kNoRun = "no run to compare";
// This text and kNoCommonTime come back as the note of compare_bands, beside its result, not as a
// refusal to read the data.
constexpr const char* kWindowsDiffer =
    "the runs' windows differ: the bands cover %s to %s million, the times all runs have";
constexpr const char* kNoCommonTime = "the runs share no stretch of time: no band can be drawn";

using Row = std::vector<std::string>;
using RowSink = std::function<std::string(const Row& names, const Row& values)>;

// The whole cell must be one finite number: from_chars does not depend on the locale and leaves
// ptr at the first character it did not use, so "1.5x" fails at ptr != end. It does read "inf" and
// "nan", which isfinite then turns away. An empty result makes add_rows skip the row without an
// error.
std::optional<double> number(const std::string& text) {
  double v = 0;
  const char* end = text.data() + text.size();
  auto [ptr, ec] = std::from_chars(text.data(), end, v);
  if (text.empty() || ec != std::errc() || ptr != end || !std::isfinite(v)) {
    return std::nullopt;
  }
  return v;
}

// Gives a JSON value the text a TSV cell would hold, so add_rows reads both alike: a string comes
// without its quotes, null becomes an empty cell, 12 becomes "12" and the boolean true becomes
// "true", which is what the whole_run test compares with.
std::string json_text(const nlohmann::ordered_json& value) {
  if (value.is_string()) {
    return value.get<std::string>();
  }
  return value.is_null() ? std::string() : value.dump();
}

using File = std::unique_ptr<std::FILE, int (*)(std::FILE*)>;

// Hands every row of a TSV or CSV table on in to sink; name: what it is,
// for the messages.
std::string read_text_rows(std::FILE* in,
                           tables::Format format,
                           const std::string& name,
                           const RowSink& sink) {
  tables::TextTableReader reader(in, format);
  if (!reader.next() || reader.cut()) {
    return tables::say(tables::kTableNoHeader, {name});
  }
  // A copy, since the header must outlast the calls of next() that follow, while reader.fields()
  // goes on to give each row.
  const Row names = reader.fields();
  while (reader.next()) {
    // A row with more or fewer fields than the header stops the reading, so a column index found
    // in names is also valid in the row.
    if (reader.cut() || reader.fields().size() != names.size()) {
      return tables::say(tables::kTableCut, {name});
    }
    if (std::string why = sink(names, reader.fields()); !why.empty()) {
      return why;
    }
  }
  // The loop ends on a read error as it does at the end of the file; ferror tells the two apart.
  return std::ferror(in) ? tables::say(tables::kCannotRead, {name}) : "";
}

// Hands every row of the table at path to sink, with the header's names.
std::string read_table(const std::string& path, const RowSink& sink) {
  // The format must be known here, as it is dereferenced below; compare_plot_data has already
  // turned away paths without one.
  std::optional<tables::Format> format = tables::format_of_path(path);
  File in(files::fopen_input(path), std::fclose);
  if (!in) {
    return tables::say(tables::kCannotRead, {path});
  }
  if (format != tables::Format::kJson) {
    return read_text_rows(in.get(), *format, path, sink);
  }
  // The false turns exceptions off: bad JSON comes back as a discarded value, tested on the next
  // line. Unlike the text tables, the file is held in memory whole.
  nlohmann::ordered_json records = nlohmann::ordered_json::parse(in.get(), nullptr, false);
  if (records.is_discarded() || !records.is_array()) {
    return tables::say(tables::kTableNotRecords, {path});
  }
  for (const nlohmann::ordered_json& record : records) {
    if (!record.is_object()) {
      return tables::say(tables::kTableNotRecords, {path});
    }
    // Names are taken afresh from each record, as records may differ in their fields or the order
    // of them. This is why the sink looks its columns up at every row.
    Row names, values;
    for (const auto& [name, value] : record.items()) {
      names.push_back(name);
      values.push_back(json_text(value));
    }
    if (std::string why = sink(names, values); !why.empty()) {
      return why;
    }
  }
  return "";
}

// The metrics table of a run directory, replayed as phylogeny --metrics
// makes it, over the genebank beside it (gb beside rd), and handed to sink.
std::string read_metrics_replay(const std::string& directory, long every, const RowSink& sink) {
  const std::string genebank =
      (std::filesystem::path(directory).lexically_normal().parent_path() / "gb").string();
  history::GenotypeTable table;
  std::string error;
  if (!history::read_genotype_table(genebank, false, table, error)) {
    return error;
  }
  const history::Phylogeny tree = history::build_phylogeny(table);
  tables::MetricsValues values;
  values.directory = directory;
  values.every = every;
  // The replay goes through a temporary file, so that its rows are read by the same code as a
  // table given by path. The file vanishes when rows closes it.
  File rows(std::tmpfile(), std::fclose);
  if (!rows) {
    return tables::say(tables::kCannotRead, {directory});
  }
  summary::NoProgress quiet;
  {
    // The writer lives in its own block: it must finish, and be gone, before the file is rewound
    // and read.
    tables::TableWriter w(rows.get(), tables::Format::kTsv, tables::metrics_shape());
    summary::Result res = tables::write_phylogeny_metrics(tree, values, quiet, w);
    if (res.outcome != summary::Outcome::kDone) {
      return res.message;
    }
    w.finish();
  }
  std::rewind(rows.get());
  return read_text_rows(rows.get(), tables::Format::kTsv, directory, sink);
}

// The index of the first column of that name, or -1 when there is none.
int column(const Row& names, const char* name) {
  auto it = std::find(names.begin(), names.end(), name);
  return it == names.end() ? -1 : static_cast<int>(it - names.begin());
}

// The series being built, each a map from time to value.
struct Series {
  // runs and points grow together, so one index serves both. points are maps, which keeps the
  // times sorted and distinct whatever the order of the rows.
  std::vector<CompareRun> runs;
  std::vector<std::map<double, double>> points;
  std::map<std::pair<std::string, std::string>, std::size_t> index;

  std::size_t run(const std::string& name, const std::string& group) {
    // The key is the name and the group together: a run name seen with two values of the --by tag
    // makes two series. The index offered is runs.size() before the insertion, that of the entry
    // pushed below when the key is new; for a known key it is ignored.
    auto [it, added] = index.try_emplace({name, group}, runs.size());
    if (added) {
      runs.push_back({name, group, {}, {}, false});
      points.emplace_back();
    }
    return it->second;
  }
};

bool is_directory(const std::string& path) {
  // stat follows links, so a link to a directory counts as one. A path that cannot be examined
  // gives false and is then judged by its extension as a table.
  struct stat st {};
  return ::stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

std::string no_column(const std::string& path, const std::string& name, const char* needed) {
  return tables::say(kNoColumn, {path, name, needed});
}

// Each row's point of the metric, added to its run's series; rows hands
// every row of the source (path) to the sink it is given. The rows of a
// source without a run column are one run, named unnamed.
std::string add_rows(const std::string& path,
                     const std::string& unnamed,
                     const CompareValues& values,
                     Series& series,
                     const std::function<std::string(const RowSink&)>& rows) {
  const CompareMetric& m = values.metric;
  return rows([&](const Row& names, const Row& row) -> std::string {
    const int run = column(names, kRunColumn);
    const int group = values.by.empty() ? -1 : column(names, values.by.c_str());
    // Tested before series.run, so that a table without the --by column leaves no run behind.
    if (!values.by.empty() && group < 0) {
      return no_column(path, values.by, "--by names a tag of the tables");
    }
    const std::size_t r =
        series.run(run >= 0 ? row[run] : unnamed, group >= 0 ? row[group] : std::string());
    // A metric's own column over time (phylogeny --metrics, diversity's
    // numbers), else the counts table's windows.
    const char* own = m.kind == CompareMetric::Kind::kPd          ? kPdColumn
                      : m.kind == CompareMetric::Kind::kLiving    ? kLivingColumn
                      : m.kind == CompareMetric::Kind::kDiversity ? m.name.c_str()
                                                                  : nullptr;
    const int value = own != nullptr ? column(names, own) : -1;
    const int time = column(names, kTimeColumn);
    // A living metric whose table lacks its own column or a time falls through to the counts
    // below, where the classes are summed instead.
    if (value >= 0 && time >= 0) {
      std::optional<double> t = number(row[time]);
      std::optional<double> v = number(row[value]);
      if (t && v) {
        // Times are keyed in millions: 2500000 becomes 2.5. A later row at the same time replaces
        // the value, where the counts below are added up.
        series.points[r][*t / 1e6] = *v;
      }
      return "";
    }
    if (m.kind == CompareMetric::Kind::kPd || m.kind == CompareMetric::Kind::kDiversity) {
      return no_column(path, own,
                       m.kind == CompareMetric::Kind::kPd
                           ? "pd is in the tables of phylogeny --metrics"
                           : "a diversity variable is in diversity's --data-out");
    }
    const int taxon = column(names, kTaxonColumn);
    const int whole = column(names, kWholeRunColumn);
    const int end = column(names, kWindowEndColumn);
    const int count = column(names, kCountEndColumn);
    for (auto [at, name] : {std::pair{taxon, kTaxonColumn}, std::pair{whole, kWholeRunColumn},
                            std::pair{end, kWindowEndColumn}, std::pair{count, kCountEndColumn}}) {
      if (at < 0) {
        return no_column(path, name, "the counts of a class are in the tables of counts");
      }
    }
    // A row for the whole run is no window; added in, it would count its cells again at the time
    // it ends.
    if (row[whole] == "true") {
      return "";
    }
    std::optional<double> t = number(row[end]);
    std::optional<double> v = number(row[count]);
    if (!t || !v) {
      return "";
    }
    // The point is made, at 0, before the class is looked at, so a window that lacks the class
    // counts as 0 and not as a gap. For living, rows of 5 and 7 cells ending at 2000000 give 12 at
    // time 2.
    double& point = series.points[r][*t / 1e6];
    if (m.kind == CompareMetric::Kind::kLiving) {
      point += *v;
    } else if (row[taxon] == m.name) {
      point += *v;
      series.runs[r].has_class = true;
    }
    return "";
  });
}

// A run directory: its phylogenetic metrics or its counts replayed, or its
// diversity series read.
std::string read_run_directory(const std::string& directory,
                               const CompareValues& values,
                               Series& series) {
  const CompareMetric& m = values.metric;
  // A directory has no tag columns to group by, so --by is refused before anything is replayed.
  if (!values.by.empty()) {
    return tables::say(kByNeedsTables, {directory, values.by});
  }
  if (m.kind == CompareMetric::Kind::kPd || m.kind == CompareMetric::Kind::kLiving) {
    return add_rows(
        directory, tables::run_name_of(directory), values, series,
        [&](const RowSink& sink) { return read_metrics_replay(directory, values.every, sink); });
  }
  // The run is entered before its data are read, so one that yields nothing is still reported by
  // name in compare_plot_data.
  const std::size_t r = series.run(tables::run_name_of(directory), "");
  if (m.kind == CompareMetric::Kind::kDiversity) {
    DiversityPlotValues d;
    d.directory = directory;
    d.y_var = m.name;
    DiversityData data;
    std::string why = diversity_plot_check(d);
    if (why.empty()) {
      why = diversity_plot_data(d, data);
    }
    for (const PathPoint& p : data.records) {
      series.points[r][p.t] = p.y;
    }
    return why;
  }
  tables::CountsValues counts;
  counts.directory = directory;
  counts.every = values.every;
  counts.genotypes = !m.name.ends_with("---");
  if (kit::Refusal refused = tables::check_counts(counts)) {
    return refused.batch_text();
  }
  summary::NoProgress quiet;
  summary::Result res = tables::counts_replay(counts, quiet, [&](const tables::CountsWindow& w) {
    if (w.update == 0) {
      return;
    }
    const double t = rundata::clock_millions(w.sctime, w.stime) + w.update;
    // As in add_rows, the window gets its point even without the class. Rows that share the class
    // name are summed, and has_class tells a class that is absent throughout from one whose counts
    // are 0.
    double& point = series.points[r][t];
    for (const tables::CountRow& row : w.rows) {
      if (tables::class_name(row.size, row.label) == m.name) {
        point += row.end;
        series.runs[r].has_class = true;
      }
    }
  });
  return res.outcome == summary::Outcome::kDone ? "" : res.message;
}

// Linear between a run's points; its own value at its own times.
double value_at(const CompareRun& run, double t) {
  // Needs at least one point, and times in ascending order. Outside the run's span the nearest end
  // value is held; compare_bands asks within the span all runs share. Between points, times 1 and
  // 3 with values 10 and 20 give at 1.5 a fraction f of 0.25, so 12.5.
  auto it = std::lower_bound(run.times.begin(), run.times.end(), t);
  if (it == run.times.end()) {
    return run.values.back();
  }
  const std::size_t k = static_cast<std::size_t>(it - run.times.begin());
  if (*it == t || k == 0) {
    return run.values[k];
  }
  const double f = (t - run.times[k - 1]) / (run.times[k] - run.times[k - 1]);
  return run.values[k - 1] + f * (run.values[k] - run.values[k - 1]);
}

std::string millions(double t) {
  // %g keeps six significant digits, so 1.2345678 is shown as 1.23457.
  char text[32];
  std::snprintf(text, sizeof text, "%g", t);
  return text;
}

}  // namespace

std::optional<CompareMetric> compare_metric_named(const std::string& text) {
  if (text == "living") {
    return CompareMetric{CompareMetric::Kind::kLiving, ""};
  }
  if (text == "pd") {
    return CompareMetric{CompareMetric::Kind::kPd, ""};
  }
  for (auto [prefix, kind] :
       {std::pair{std::string_view("abundance:"), CompareMetric::Kind::kAbundance},
        std::pair{std::string_view("diversity:"), CompareMetric::Kind::kDiversity}}) {
    // The size test refuses a bare "abundance:" with no name after it. What follows the prefix is
    // kept as it stands and compared exactly with the class or column names.
    if (text.starts_with(prefix) && text.size() > prefix.size()) {
      return CompareMetric{kind, text.substr(prefix.size())};
    }
  }
  return std::nullopt;
}

std::string compare_plot_data(const CompareValues& values, CompareData& data) {
  // Runs are collected here across all sources and moved to data at the very end, so a refusal
  // leaves data untouched.
  Series series;
  for (const std::string& source : values.sources) {
    std::string why;
    if (is_directory(source)) {
      why = read_run_directory(source, values, series);
    } else if (!tables::format_of_path(source)) {
      why = tables::say(kNotASource, {source});
    } else {
      why = add_rows(source, source, values, series,
                     [&](const RowSink& sink) { return read_table(source, sink); });
    }
    if (!why.empty()) {
      return why;
    }
  }
  const CompareMetric& m = values.metric;
  for (std::size_t r = 0; r < series.runs.size(); ++r) {
    CompareRun& run = series.runs[r];
    // Tested before the empty points, so a run without the class gets the message that names the
    // class.
    if (m.kind == CompareMetric::Kind::kAbundance && !run.has_class) {
      return tables::say(kNoCommonClass, {m.name, run.name});
    }
    if (series.points[r].empty()) {
      return tables::say(kNoPoint, {run.name});
    }
    // The map hands its points over in order of time, which the binary search of value_at and the
    // front and back taken in compare_bands rely on.
    for (const auto& [t, v] : series.points[r]) {
      run.times.push_back(t);
      run.values.push_back(v);
    }
  }
  if (series.runs.empty()) {
    return kNoRun;
  }
  data.runs = std::move(series.runs);
  switch (m.kind) {
    case CompareMetric::Kind::kAbundance:
      data.y_name = m.name + " (cells)";
      break;
    case CompareMetric::Kind::kDiversity:
      data.y_name = m.name;
      break;
    case CompareMetric::Kind::kLiving:
      data.y_name = "living (cells)";
      break;
    case CompareMetric::Kind::kPd:
      data.y_name = "phylogenetic diversity (millions)";
      break;
  }
  return "";
}

// n is the number of runs, not the degrees of freedom, which are n - 1: two runs take the first
// entry, 12.706, and 31 the last, 2.042. Past that the normal value 1.96 stands in, and below two
// runs there is no spread to estimate, hence 0.
double student_t975(int n) {
  // Two-sided 95%, by degrees of freedom 1 to 30.
  static constexpr double kT[] = {12.706, 4.303, 3.182, 2.776, 2.571, 2.447, 2.365, 2.306,
                                  2.262,  2.228, 2.201, 2.179, 2.160, 2.145, 2.131, 2.120,
                                  2.110,  2.101, 2.093, 2.086, 2.080, 2.074, 2.069, 2.064,
                                  2.060,  2.056, 2.052, 2.048, 2.045, 2.042};
  if (n < 2) {
    return 0;
  }
  return n - 1 <= 30 ? kT[n - 2] : 1.96;
}

std::vector<CompareBand> compare_bands(const CompareData& data, std::string& note) {
  note.clear();
  double from = -1e300;
  double to = 1e300;
  bool same_span = true;
  for (const CompareRun& run : data.runs) {
    // The shared span runs from the latest start to the earliest end: runs over 1 to 5 and 2 to 6
    // share 2 to 5. Each run needs a point here, which compare_plot_data ensures.
    from = std::max(from, run.times.front());
    to = std::min(to, run.times.back());
    same_span = same_span && run.times.front() == data.runs.front().times.front() &&
                run.times.back() == data.runs.front().times.back();
  }
  std::vector<CompareBand> bands;
  // Equal ends pass: a single shared instant still counts as common time.
  if (from > to) {
    note = kNoCommonTime;
    return bands;
  }
  if (!same_span) {
    note = tables::say(kWindowsDiffer, {millions(from), millions(to)});
  }
  // Groups keep the order in which the runs first show them. Without --by every run has the empty
  // group, and there is one band.
  std::vector<std::string> groups;
  for (const CompareRun& run : data.runs) {
    if (std::find(groups.begin(), groups.end(), run.group) == groups.end()) {
      groups.push_back(run.group);
    }
  }
  for (const std::string& group : groups) {
    CompareBand band;
    band.group = group;
    std::vector<const CompareRun*> members;
    for (const CompareRun& run : data.runs) {
      if (run.group == group) {
        members.push_back(&run);
        // A band has a point at each time any of its runs has one; the runs without a value there
        // are interpolated by value_at.
        band.times.insert(band.times.end(), run.times.begin(), run.times.end());
      }
    }
    band.runs = static_cast<int>(members.size());
    // unique drops only neighbours that are equal, so the sort must come first.
    std::sort(band.times.begin(), band.times.end());
    band.times.erase(std::unique(band.times.begin(), band.times.end()), band.times.end());
    std::erase_if(band.times, [&](double t) { return t < from || t > to; });
    const double n = static_cast<double>(members.size());
    for (double t : band.times) {
      double sum = 0;
      for (const CompareRun* run : members) {
        sum += value_at(*run, t);
      }
      const double mean = sum / n;
      double squares = 0;
      for (const CompareRun* run : members) {
        squares += (value_at(*run, t) - mean) * (value_at(*run, t) - mean);
      }
      // The half width is t times the standard error, with n - 1 under the squares. Values 10 and
      // 14 give mean 12, squares 8, a deviation of 2.83 and an error of 2, so 12.706 * 2 = 25.4
      // either side. A lone run gets 0, which also avoids dividing by n - 1 = 0, and its band
      // shrinks to its line.
      const double half =
          n > 1 ? student_t975(band.runs) * std::sqrt(squares / (n - 1)) / std::sqrt(n) : 0;
      band.mean.push_back(mean);
      // The lower edge is not held at 0: in a small, scattered group it may fall below, even for
      // counts.
      band.lo.push_back(mean - half);
      band.hi.push_back(mean + half);
    }
    bands.push_back(std::move(band));
  }
  return bands;
}

}  // namespace plots
