// Gathering a report. The break files are replayed once, for every figure
// and table that needs the events, and hashed by their readers as they
// read; the genebank and the diversity series are read apart, as they hold
// no events. Each file read is listed with its hash.
#include "report/report_data.h"

#include <sys/stat.h>

#include <algorithm>

#include "history/messages.h"
#include "platform/files/input_record.h"
#include "platform/files/paths.h"
#include "rundata/diversity_series.h"
#include "rundata/genebank.h"
#include "rundata/run_files.h"
#include "rundata/series.h"

namespace report {
namespace {

std::optional<std::uint64_t> file_size(const std::string& path) {
  struct stat st {};
  if (::stat(files::resolve(path).c_str(), &st) != 0 || !S_ISREG(st.st_mode)) {
    return std::nullopt;
  }
  return static_cast<std::uint64_t>(st.st_size);
}

// The files of the series as a replay reads them: the first, then the
// base name numbered from 2 until a number is missing or empty, each
// plain or compressed.
std::vector<RunFile> series_files(const std::string& directory, const std::string& first) {
  std::vector<RunFile> out;
  auto add = [&](const std::string& name) {
    for (const std::string& candidate : {name, name + ".gz"}) {
      std::optional<std::uint64_t> size = file_size(files::join(directory, candidate));
      if (size && *size > 0) {
        out.push_back({candidate, *size});
        return true;
      }
    }
    return false;
  };
  if (!add(first)) {
    return out;
  }
  const std::string base = rundata::series_base_name(first);
  for (int n = 2; add(base + "." + std::to_string(n)); ++n) {
  }
  return out;
}

// The ids of every saved node.
std::vector<int> saved_nodes(const history::Phylogeny& tree) {
  std::vector<int> ids;
  for (int id = 0; id < tree.size(); ++id) {
    if (tree.node(id).saved) {
      ids.push_back(id);
    }
  }
  return ids;
}

// The ids of the saved nodes among the genotypes alive now.
std::vector<int> living_saved_nodes(const history::Phylogeny& tree,
                                    const history::RunTracker& tracker) {
  std::vector<int> ids;
  for (int i : tracker.alive()) {
    const history::GenotypeRun& g = tracker.genotypes()[static_cast<std::size_t>(i)];
    int id = tree.find(tables::class_name(g.size, g.label));
    if (id >= 0 && tree.node(id).saved) {
      ids.push_back(id);
    }
  }
  std::sort(ids.begin(), ids.end());
  return ids;
}

// The genebank's table and tree, read before the replay so that a bad one
// is refused at once.
summary::Result read_genebank(const std::string& directory, ReportData& data) {
  GenebankPart part;
  std::string error;
  if (!history::read_genotype_table(directory, true, part.table, error)) {
    return summary::fail(summary::Outcome::kBadInput, error);
  }
  part.tree = history::build_phylogeny(part.table);
  part.opcode_map = rundata::read_opcode_map(files::join(directory, rundata::kOpcodeMapName)).ok();
  part.saved = history::tree_metrics(part.tree, saved_nodes(part.tree));
  std::vector<std::string> read;
  for (const history::GenotypeRecord& r : part.table.records) {
    if (std::find(read.begin(), read.end(), r.file) == read.end()) {
      read.push_back(r.file);
    }
  }
  if (part.opcode_map) {
    read.push_back(rundata::kOpcodeMapName);
  }
  for (const std::string& name : read) {
    data.genebank_files.push_back(files::join(directory, name));
  }
  data.genebank = std::move(part);
  return {};
}

// What the genebank shows of the run, once it is replayed with labels.
void place_run(ReportData& data) {
  GenebankPart& part = *data.genebank;
  if (const history::GenotypeRun* d = data.tracker.dominant()) {
    int id = part.tree.find(tables::class_name(d->size, d->label));
    if (id >= 0 && part.tree.node(id).saved) {
      part.dominant = id;
      part.lineage = history::trace_lineage(part.tree, part.table, id);
    }
  }
  part.living = history::tree_metrics(part.tree, living_saved_nodes(part.tree, data.tracker));
}

}  // namespace

summary::Result gather_report(const ReportValues& values,
                              summary::Progress& progress,
                              ReportData& data) {
  data = {};
  files::input_record_start();
  data.break_files = series_files(values.directory, values.input);
  data.has_summary = file_size(files::join(values.directory, "run_info")).has_value();
  if (values.genebank) {
    summary::Result res = read_genebank(*values.genebank, data);
    if (res.outcome != summary::Outcome::kDone) {
      return res;
    }
  }
  // The break files are hashed by the replay's readers as they read them.
  std::vector<std::string> break_paths;
  for (const RunFile& f : data.break_files) {
    break_paths.push_back(files::join(values.directory, f.name));
  }
  tables::CountsValues counts{values.directory, values.input, 0, true};
  data.replay = plots::replay_genotype_ends(counts, progress, data.ends, &data.tracker);
  if (data.replay.outcome == summary::Outcome::kBadInput &&
      data.replay.message == history::kNoLabels) {
    // The tracker stops at the first event: the size classes' counts are
    // then the run's one replay.
    data.labels = false;
    counts.genotypes = false;
    data.replay = plots::replay_window_ends(counts, progress, data.ends);
  }
  if (data.replay.outcome != summary::Outcome::kDone) {
    return data.replay;
  }
  if (!data.ends.times.empty()) {
    data.run_end = static_cast<std::uint64_t>(data.ends.times.back() * 1e6 + 0.5);
  }
  std::vector<std::string> later;  // the other files read, hashed once the replay is done
  plots::DiversityPlotValues div;
  div.directory = values.directory;
  div.x_var = kDiversityX;
  div.y_var = kDiversityY;
  div.against_time = true;
  std::string why = plots::diversity_plot_check(div);
  plots::DiversityData series;
  if (why.empty()) {
    why = plots::diversity_plot_data(div, series);
  }
  if (why.empty()) {
    data.diversity = std::move(series);
    for (const RunFile& f : series_files(values.directory, div.datafile)) {
      later.push_back(files::join(values.directory, f.name));
    }
    if (file_size(files::join(values.directory, div.rangefile))) {
      later.push_back(files::join(values.directory, div.rangefile));
    }
  } else {
    data.diversity_missing = why;
  }

  if (data.genebank && data.labels) {
    place_run(data);
  }
  later.insert(later.end(), data.genebank_files.begin(), data.genebank_files.end());
  data.inputs = hash_inputs(break_paths);
  for (InputHash& h : hash_inputs(later)) {
    data.inputs.push_back(std::move(h));
  }
  return data.replay;
}

}  // namespace report
