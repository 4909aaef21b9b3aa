// "quorin plot KIND [options] --output FILE DIR": a figure for a paper of
// one of the displays' data, of the class abundances over a run, or of the
// genebank's history (Muller bands, the tree against time). Each
// kind takes the options of its batch command and makes its checks; the
// options every kind shares (--output, --size, --dpi, --font-size, --title,
// --legend) are read here.
// This is the figure module's command (it runs inside the module, see
// cli/plot_module.h); the kinds' descriptions are the program's.
// Start at plot_main.
#include <climits>
#include <cstdio>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "cli/args.h"
#include "cli/display_args.h"
#include "cli/figure_follow.h"
#include "cli/help_text.h"
#include "cli/history_args.h"
#include "cli/nearest_name.h"
#include "cli/output_checks.h"
#include "cli/plot_kinds.h"
#include "cli/subcommands.h"

#include "displays/batch.h"
#include "platform/files/paths.h"
#include "platform/kit/refusal.h"
#include "platform/signals/held_signals.h"
#include "plots/abundance_plot.h"
#include "plots/abundance_table.h"
#include "plots/bars_plot.h"
#include "plots/compare_plot.h"
#include "plots/diversity_plot.h"
#include "plots/muller_plot.h"
#include "plots/path_figure.h"
#include "plots/phylogeny_plot.h"
#include "plots/plot_output.h"
#include "plots/trace_plot.h"
#include "summary/messages.h"
#include "tables/table_output.h"

namespace cli {
namespace {

// The end of a figure with a --data table: the table is written first and
// kept only when the figure is; a followed run that went wrong still gets the
// figure of what was read, and then its message. The exit status.
int write_figure_and_table(const std::string& command,
                           const std::optional<DataArg>& data_out,
                           const std::function<void(std::FILE*, tables::Format)>& write_table,
                           const std::function<std::string()>& draw,
                           const summary::Result& res) {
  tables::TableOutput out;
  if (data_out) {
    if (!out.open(data_out->path)) {
      return input_error(command, tables::cannot_write(out));
    }
    write_table(out.stream(), data_out->format);
  }
  if (std::string why = draw(); !why.empty()) {
    return input_error(command, why);
  }
  if (data_out && !out.commit()) {
    return input_error(command, tables::cannot_write(out));
  }
  return res.trouble.empty() ? 0 : input_error(command, res.trouble);
}

// Draws a figure in two stages. plot_main finds the kind, parses its command line and settles
// output, format, size and title in a FigureRequest; it then calls the kind's runner through a
// table of function pointers. The runner reads its own options, gathers the data and draws.
// Malformed options end in usage_error, refused values and later failures in input_error. The
// plotting calls report failure as a message, and an empty string means success.
struct PlotKind {
  const char* name;  // as the program describes it (cli/plot_kinds.cpp)
  // Runs the kind on parsed arguments and the figure asked for: the exit status.
  int (*run)(const std::string& command,
             const char* usage,
             const ParsedArgs& args,
             const plots::FigureRequest& request);
};

int run_diversity(const std::string& command,
                  const char*,
                  const ParsedArgs& args,
                  const plots::FigureRequest& request) {
  plots::DiversityPlotValues values;
  values.directory = args.positional[0];
  values.x_var = args.value("--x");
  values.y_var = args.value("--y");
  values.datafile = args.value("--data");
  values.rangefile = args.value("--range");
  values.against_time = args.has("--against-time");
  std::string why = plots::plot_diversity(values, request);
  return why.empty() ? 0 : input_error(command, why);
}

// The steps of --every (0 when it is not given, the kind's own choice), or
// nothing after the usage error.
std::optional<long> every_arg(const std::string& command,
                              const char* usage,
                              const ParsedArgs& args) {
  if (!args.has("--every")) {
    return 0;
  }
  std::optional<long> every = parse_long(args.value("--every"));
  if (!every || *every < 1 || *every > INT_MAX) {
    usage_error(command, "--every takes a whole number of at least 1", usage);
    return std::nullopt;
  }
  return every;
}

// The exit status of a replay that did not succeed, after its message.
int replay_failure(const std::string& command, const summary::Result& res) {
  int status = input_error(command, res.message);
  return res.outcome == summary::Outcome::kFatal ? summary::kFatalStatus : status;
}

// The options a figure of a counts replay takes beside its own: --follow
// with its settings and --data, and the replay's values checked with them.
// 0, or the status of the error said.
int replay_figure_args(const std::string& command,
                       const char* usage,
                       const ParsedArgs& args,
                       const tables::CountsValues& counts,
                       std::optional<FigureFollow>& follow,
                       std::optional<DataArg>& data_out) {
  if (!figure_follow_args(command, usage, args, follow) ||
      !data_arg(args, "--data", command, usage, data_out)) {
    return kUsageStatus;
  }
  if (kit::Refusal refused = tables::check_counts(counts, follow.has_value())) {
    return input_error(command, refused.batch_text());
  }
  return 0;
}

int run_abundance(const std::string& command,
                  const char* usage,
                  const ParsedArgs& args,
                  const plots::FigureRequest& request) {
  plots::AbundanceValues values;
  values.counts.directory = args.positional[0];
  values.counts.input = args.value("--input");
  values.counts.genotypes = args.has("--genotypes");
  values.look.lines = args.has("--lines");
  values.look.share = args.has("--share");
  values.look.log_y = args.has("--log-y");
  std::optional<long> every = every_arg(command, usage, args);
  if (!every) {
    return kUsageStatus;
  }
  values.counts.every = *every;
  std::optional<long> top = parse_long(args.value("--top"));
  if (!top || *top < 1 || *top > 100) {
    return usage_error(command, "--top takes a whole number from 1 to 100", usage);
  }
  values.top = static_cast<int>(*top);
  std::optional<FigureFollow> follow;
  std::optional<DataArg> data_out;
  if (int status = replay_figure_args(command, usage, args, values.counts, follow, data_out)) {
    return status;
  }
  auto draw = [&](const plots::AbundanceData& data) {
    return plots::plot_write(request, [&](plots::Figure& figure) {
      return plots::draw_abundance(figure, data, values.look, request.title, request.legend);
    });
  };
  std::unique_ptr<summary::Progress> progress = command_progress(false);
  plots::AbundanceData data;
  std::string redraw_failure;
  summary::Result res;
  std::optional<signals::HeldSignals> held;
  if (follow) {
    // One replay, holding every window's counts: a followed run cannot be
    // read twice.
    held.emplace();
    plots::WindowEnds ends;
    res = follow_figure(
        *follow, *held, *progress,
        [&](summary::Progress& p, plots::WindowEnds& e, const plots::PartialEnds* partial) {
          return plots::replay_window_ends(values.counts, p, e, partial);
        },
        [&](const plots::WindowEnds& so_far) {
          plots::AbundanceData now;
          plots::abundance_from_ends(so_far, values.top, now);
          return draw(now);
        },
        ends, redraw_failure);
    plots::abundance_from_ends(ends, values.top, data);
  } else {
    res = plots::abundance_plot_data(values, *progress, data);
  }
  progress.reset();
  if (res.outcome != summary::Outcome::kDone) {
    return replay_failure(command, res);
  }
  return write_figure_and_table(
      command, data_out,
      [&](std::FILE* table, tables::Format format) {
        plots::write_abundance_table(table, format, data);
      },
      [&] { return redraw_failure.empty() ? draw(data) : redraw_failure; }, res);
}

// The Muller kind's own options into values: 0, or the usage error's status.
int muller_values(const std::string& command,
                  const char* usage,
                  const ParsedArgs& args,
                  plots::MullerValues& values) {
  if (!args.has("--genebank")) {
    return usage_error(command, "--genebank GBDIR is required", usage);
  }
  values.counts.directory = args.positional[0];
  values.counts.input = args.value("--input");
  values.counts.genotypes = true;
  std::optional<long> every = every_arg(command, usage, args);
  if (!every) {
    return kUsageStatus;
  }
  values.counts.every = *every;
  std::optional<double> min_share = parse_double(args.value("--min-share"));
  if (!min_share || !(*min_share >= 0 && *min_share <= 1)) {
    return usage_error(command, "--min-share takes a number from 0 to 1", usage);
  }
  values.min_share = *min_share;
  return 0;
}

int run_muller(const std::string& command,
               const char* usage,
               const ParsedArgs& args,
               const plots::FigureRequest& request) {
  plots::MullerValues values;
  if (int status = muller_values(command, usage, args, values)) {
    return status;
  }
  std::optional<FigureFollow> follow;
  std::optional<DataArg> data_out;
  if (int status = replay_figure_args(command, usage, args, values.counts, follow, data_out)) {
    return status;
  }
  const std::string genebank = args.value("--genebank");
  HistoryInput in;
  // A live run's genebank grows with it, and may not be there yet: it is
  // read again for each figure, the last one after the follow.
  if (!follow) {
    if (int status = load_genebank(command, genebank, false, in)) {
      return status;
    }
  }
  auto draw = [&](const plots::MullerData& data) {
    return plots::plot_write(request, [&](plots::Figure& figure) {
      return plots::draw_muller(figure, data, request.title, request.legend);
    });
  };
  std::unique_ptr<summary::Progress> progress = command_progress(false);
  plots::WindowEnds ends;
  std::string redraw_failure;
  summary::Result res;
  std::optional<signals::HeldSignals> held;
  if (follow) {
    held.emplace();
    res = follow_figure(
        *follow, *held, *progress,
        [&](summary::Progress& p, plots::WindowEnds& e, const plots::PartialEnds* partial) {
          return plots::replay_genotype_ends(values.counts, p, e, nullptr, partial);
        },
        [&](const plots::WindowEnds& so_far) {
          // A genebank that cannot be read now (not written yet, or being
          // rewritten) leaves the figure as it was until the next time.
          history::GenotypeTable table;
          std::string error;
          if (!history::read_genotype_table(genebank, false, table, error)) {
            return std::string();
          }
          plots::MullerData now;
          plots::muller_from_ends(so_far, history::build_phylogeny(table), values.min_share, now);
          return draw(now);
        },
        ends, redraw_failure);
  } else {
    res = plots::replay_genotype_ends(values.counts, *progress, ends);
  }
  progress.reset();
  if (res.outcome != summary::Outcome::kDone) {
    return replay_failure(command, res);
  }
  if (follow) {
    if (int status = load_genebank(command, genebank, false, in)) {
      return status;
    }
  }
  plots::MullerData data;
  plots::muller_from_ends(ends, in.tree, values.min_share, data);
  return write_figure_and_table(
      command, data_out,
      [&](std::FILE* table, tables::Format format) {
        tables::TableWriter w(table, format, plots::muller_shape());
        plots::write_muller_data(data, w);
      },
      [&] { return redraw_failure.empty() ? draw(data) : redraw_failure; }, res);
}

int run_phylogeny(const std::string& command,
                  const char*,
                  const ParsedArgs& args,
                  const plots::FigureRequest& asked) {
  plots::PhylogenyPlotValues values;
  values.input = args.value("--input");
  if (args.has("--run")) {
    values.run = args.value_or("--run", "");
    // The run is checked as Run Info checks it, before the genebank is read.
    tables::CountsValues run{*values.run, values.input, 0, true};
    if (kit::Refusal refused = tables::check_counts(run)) {
      return input_error(command, refused.batch_text());
    }
  }
  HistoryInput in;
  if (int status = load_genebank(command, args.positional[0], false, in)) {
    return status;
  }
  std::unique_ptr<summary::Progress> progress = command_progress(false);
  plots::PhylogenyPlotData data;
  summary::Result res = plots::phylogeny_plot_data(in.table, in.tree, values, *progress, data);
  progress.reset();
  if (res.outcome != summary::Outcome::kDone) {
    return replay_failure(command, res);
  }
  plots::FigureRequest request = asked;
  if (!args.has("--size")) {
    // A journal column as wide as ever, as high as the genotypes' names need.
    request.size.height = plots::figure_units(request.format, request.dpi,
                                              plots::phylogeny_page_height(data.rows.size()));
  }
  std::string why = plots::plot_write(request, [&](plots::Figure& figure) {
    return plots::draw_phylogeny(figure, data, request.title, request.legend);
  });
  return why.empty() ? 0 : input_error(command, why);
}

int run_trace(const std::string& command,
              const char* usage,
              const ParsedArgs& args,
              const plots::FigureRequest& request) {
  std::optional<displays::TraceValues> values = trace_values_arg(args, command, usage);
  if (!values) {
    return kUsageStatus;
  }
  const displays::TraceValues& v = *values;
  if (kit::Refusal refused = kit::first_refusal(v, displays::trace_check, displays::kTraceFields)) {
    return input_error(command, refused.batch_text());
  }
  plots::TraceData data;
  std::string why = plots::trace_plot_data(v, data);
  if (why.empty()) {
    why = plots::plot_write(request, [&](plots::Figure& figure) {
      return plots::draw_path_figure(figure, data.points, data.x, data.y, request.title,
                                     request.legend);
    });
  }
  return why.empty() ? 0 : input_error(command, why);
}

int run_bars(const std::string& command,
             const char* usage,
             const ParsedArgs& args,
             const plots::FigureRequest& asked) {
  std::optional<double> at;
  if (args.has("--time")) {
    at = parse_double(args.value("--time"));
    if (!at || *at < 0) {
      return usage_error(command, "--time takes a number of millions of instructions", usage);
    }
  }
  std::optional<displays::BarsValues> values =
      bars_values_arg(args, command, usage, "--bars takes a number");
  if (!values) {
    return kUsageStatus;
  }
  const std::string sort = args.value("--sort");
  if (sort != "count" && sort != "name") {
    return usage_error(command, "--sort takes count or name", usage);
  }
  const displays::BarsValues& v = *values;
  if (kit::Refusal refused = kit::first_refusal(v, displays::bars_check, displays::kBarsFields)) {
    return input_error(command, refused.batch_text());
  }
  plots::BarsData data;
  std::string why = plots::bars_plot_data(v, at, data);
  if (!why.empty()) {
    return input_error(command, why);
  }
  plots::sort_bars(data, sort == "name" ? plots::BarsOrder::kName : plots::BarsOrder::kCount);
  plots::FigureRequest request = asked;
  request.title = plots::bars_title(data, request.title);
  if (!args.has("--size")) {
    // A journal column as wide as ever, as high as the bars' names need.
    request.size.height =
        plots::figure_units(request.format, request.dpi, plots::bars_page_height(data.bars.size()));
  }
  why = plots::plot_write(request, [&](plots::Figure& figure) {
    return plots::draw_bars(figure, data, request.title, request.legend);
  });
  return why.empty() ? 0 : input_error(command, why);
}

int run_compare(const std::string& command,
                const char* usage,
                const ParsedArgs& args,
                const plots::FigureRequest& asked) {
  if (!args.has("--metric")) {
    return usage_error(command, "--metric is required", usage);
  }
  plots::CompareValues values;
  std::optional<plots::CompareMetric> metric =
      plots::compare_metric_named(args.value_or("--metric", ""));
  if (!metric) {
    return usage_error(command, "--metric must be abundance:CLASS, diversity:VAR, living or pd",
                       usage);
  }
  values.metric = *metric;
  values.by = args.value_or("--by", "");
  std::optional<long> every = parse_long(args.value("--every"));
  if (!every || *every < 1 || *every > INT_MAX) {
    return usage_error(command, "--every takes a whole number of at least 1", usage);
  }
  values.every = *every;
  values.sources = args.positional;
  plots::CompareData data;
  if (std::string why = plots::compare_plot_data(values, data); !why.empty()) {
    return input_error(command, why);
  }
  std::vector<plots::CompareBand> bands;
  if (!values.by.empty()) {
    std::string note;
    bands = plots::compare_bands(data, note);
    if (bands.empty()) {
      return input_error(command, note);
    }
    if (!note.empty()) {
      std::fprintf(stderr, "quorin %s: %s\n", command.c_str(), note.c_str());
    }
  }
  plots::FigureRequest request = asked;
  if (!args.has("--title")) {
    request.title = args.value_or("--metric", "") + (values.by.empty() ? "" : " by " + values.by) +
                    ", " + std::to_string(data.runs.size()) + " runs";
  }
  std::string why = plots::plot_write(request, [&](plots::Figure& figure) {
    return plots::draw_compare(figure, data, values.by.empty() ? nullptr : &bands, values.by,
                               request.title, request.legend);
  });
  return why.empty() ? 0 : input_error(command, why);
}

const PlotKind kKinds[] = {
    {"diversity", run_diversity}, {"abundance", run_abundance}, {"trace", run_trace},
    {"bars", run_bars},           {"muller", run_muller},       {"phylogeny", run_phylogeny},
    {"compare", run_compare},
};

// Whether a kind's --data names the table of its numbers it writes, rather
// than a series it reads.
bool writes_data(std::string_view kind) {
  return kind == "abundance" || kind == "muller";
}

// What a kind reads: the run directory (or genebank directory), the other
// directory --genebank or --run names, the series --input names and
// diversity's --data, and the range file --range names, each where the
// kind takes it. Abundance's and Muller's --data is a table they write.
// Compare reads each of its sources, a run directory or a table, as
// compare_data finds it.
rundata::RunInputs plot_inputs(std::string_view kind, const ParsedArgs& args) {
  if (kind == "compare") {
    rundata::RunInputs inputs;
    for (const std::string& source : args.positional) {
      rundata::RunInputs run = rundata::series_inputs(source, tables::CountsValues{}.input);
      inputs.directories.insert(inputs.directories.end(), run.directories.begin(),
                                run.directories.end());
      inputs.series.insert(inputs.series.end(), run.series.begin(), run.series.end());
      inputs.files.push_back(source);
    }
    return inputs;
  }
  const std::string& directory = args.positional[0];
  rundata::RunInputs inputs{{directory}, {}, {}, {}};
  for (const char* option : {"--genebank", "--run"}) {
    if (args.has(option)) {
      inputs.directories.push_back(args.value_or(option, ""));
    }
  }
  // The series is in the run directory, which is --run for the phylogeny.
  const std::string run = args.has("--run") ? args.value_or("--run", "") : directory;
  for (const char* option : {"--input", "--data"}) {
    if (args.has(option) && !(writes_data(kind) && std::string_view(option) == "--data")) {
      inputs.series.push_back(args.value_or(option, ""));
      inputs.files.push_back(files::join(run, args.value_or(option, "")));
    }
  }
  if (args.has("--range")) {
    inputs.files.push_back(files::join(directory, args.value_or("--range", "")));
  }
  return inputs;
}

// What a kind writes: the figure, and the table of its --data.
std::vector<CommandOutput> plot_outputs(std::string_view kind, const ParsedArgs& args) {
  std::vector<CommandOutput> outputs = {{"--output", args.value_or("--output", "")}};
  if (writes_data(kind) && args.has("--data")) {
    outputs.push_back({"--data", args.value_or("--data", "")});
  }
  return outputs;
}

const PlotKind* find_kind(std::string_view name) {
  for (const PlotKind& kind : kKinds) {
    if (name == kind.name) {
      return &kind;
    }
  }
  return nullptr;
}

}  // namespace

int plot_main(int argc, char** argv) {
  const PlotKind* kind = argc > 1 ? find_kind(argv[1]) : nullptr;
  const CommandDescription* description = argc > 1 ? plot_kind(argv[1]) : nullptr;
  if (kind == nullptr || description == nullptr) {
    return usage_error("plot",
                       argc > 1 ? "unknown kind " + std::string(argv[1]) +
                                      did_you_mean(argv[1], kind_names(plot_description()))
                                : "which kind?",
                       plot_usage());
  }
  const std::string command = std::string("plot ") + kind->name;
  const char* usage = description->usage.data();  // a literal, so ends in a null
  std::string error;
  std::optional<ParsedArgs> args = parse_args(argc, argv, 2, *description, error);
  if (!args) {
    return usage_error(command, error, usage);
  }
  if (!args->has("--output")) {
    return usage_error(command, "--output FILE is required", usage);
  }
  plots::FigureRequest request;
  request.output = args->value("--output");
  std::optional<plots::FigureFormat> format = plots::figure_format(
      args->has("--format") ? "." + args->value_or("--format", "") : request.output);
  if (!format) {
    return usage_error(command, "--output must end in .png, .svg or .pdf, or --format name one",
                       usage);
  }
  if (std::optional<int> refused = refuse_outputs(command, usage, plot_outputs(kind->name, *args),
                                                  plot_inputs(kind->name, *args))) {
    return *refused;
  }
  request.format = *format;
  std::optional<long> dpi = parse_long(args->value("--dpi"));
  if (!dpi || *dpi < 50 || *dpi > 2400) {
    return usage_error(command, "--dpi takes a whole number from 50 to 2400", usage);
  }
  request.dpi = static_cast<int>(*dpi);
  std::optional<double> points = parse_double(args->value("--font-size"));
  if (!points || !(*points >= plots::kSmallestTextPoints && *points <= 36)) {
    return usage_error(command, "--font-size takes a number of points from 6 to 36", usage);
  }
  request.text_points = *points;
  const std::string legend = args->value("--legend");
  if (legend != "auto" && legend != "none" && legend != "right" && legend != "below") {
    return usage_error(command, "--legend takes auto, none, right or below", usage);
  }
  request.legend = legend == "none"    ? plots::LegendMode::kNone
                   : legend == "right" ? plots::LegendMode::kRight
                   : legend == "below" ? plots::LegendMode::kBelow
                                       : plots::LegendMode::kAuto;
  request.size = plots::default_figure_size(*format, request.dpi);
  if (args->has("--size")) {
    std::optional<plots::FigureSize> size = plots::parse_figure_size(args->value("--size"));
    if (!size) {
      return usage_error(command, "--size takes WxH, whole numbers from 1 to 20000", usage);
    }
    request.size = *size;
  }
  request.title = args->value_or("--title", "");
  return kind->run(command, usage, *args, request);
}

}  // namespace cli
