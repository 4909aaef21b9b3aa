// The phylogeny figure. Rows are the tree walked from its roots, each
// genotype above its children and children by age, so that every join is
// a short vertical line down from the parent. The run, when given, is
// replayed once through the run tracker, in one window longer than any run
// so that its one window end is the run's end.
#include "plots/phylogeny_plot.h"

#include <algorithm>
#include <climits>
#include <cmath>

#include "history/run_tracker.h"
#include "rundata/break_line.h"
#include "summary/genotype_counts.h"

namespace plots {
namespace {

// Past this many rows the page stops growing and the names are left out.
constexpr std::size_t kNamedRows = 150;
constexpr double kRowPoints = 10;
// The top of viridis the sizes take: its last yellows vanish as thin lines.
constexpr double kSizeTop = 0.82;

// The nodes from the roots down, each before its children.
std::vector<int> rows_of(const history::Phylogeny& tree) {
  // A preorder walk with its own stack instead of recursion. phylogeny_lines relies on each parent
  // coming before its children.
  std::vector<int> order;
  std::vector<int> stack;
  for (int root : tree.roots()) {
    stack.push_back(root);
    while (!stack.empty()) {
      int at = stack.back();
      stack.pop_back();
      order.push_back(at);
      std::span<const int> children = tree.children(at);
      // Pushed in reverse, so the first child is popped next: children b, c go on as c, b, and b's
      // whole subtree is listed before c.
      stack.insert(stack.end(), children.rbegin(), children.rend());
    }
  }
  return order;
}

double line_width(double share) {
  // From 0.4 for a share of 0 to 4 for a share of 1. The square root keeps small shares visible:
  // 0.25 gives 0.4 + 3.6 * 0.5 = 2.2.
  return 0.4 + 3.6 * std::sqrt(std::clamp(share, 0.0, 1.0));
}

Rgb size_colour(const PhylogenyPlotData& data, std::int32_t size) {
  double span = data.size_hi - data.size_lo;
  // With a single size the span is 0, and the middle of the range, 0.41, stands in for a division
  // by zero. Sizes 40 to 80 put 60 at 0.41 too.
  return viridis((span > 0 ? (size - data.size_lo) / span : 0.5) * kSizeTop);
}

}  // namespace

summary::Result phylogeny_plot_data(const history::GenotypeTable& table,
                                    const history::Phylogeny& tree,
                                    const PhylogenyPlotValues& values,
                                    summary::Progress& progress,
                                    PhylogenyPlotData& data) {
  history::RunTracker tracker;
  std::uint64_t run_end = 0;
  if (values.run) {
    history::RunValues run{*values.run, values.input, LONG_MAX, std::nullopt};
    summary::Result res = history::track_run(
        run, progress, tracker,
        [&run_end](std::uint64_t time, const history::RunTracker&) { run_end = time; });
    // A replay that stops early returns here, with data left as the caller passed it.
    if (res.outcome != summary::Outcome::kDone) {
      return res;
    }
  }
  // The null tracker selects the rules for a figure without a run; run_end is then still 0 and
  // cannot raise the latest time.
  phylogeny_lines(table, tree, values.run ? &tracker : nullptr, run_end, data);
  return {};
}

void phylogeny_lines(const history::GenotypeTable& table,
                     const history::Phylogeny& tree,
                     const history::RunTracker* run,
                     std::uint64_t run_end,
                     PhylogenyPlotData& data) {
  data = {};
  data.from_run = run != nullptr;
  const std::vector<int> order = rows_of(tree);
  // Indexed by node id, whereas data.rows is indexed by row; -1 until the node has been given its
  // row.
  std::vector<int> row_of(static_cast<std::size_t>(tree.size()), -1);
  std::uint64_t latest = run_end;
  for (const history::PhyloNode& n : tree.nodes()) {
    // Origins count even with a run, so the axis reaches a genotype whose origin is later than the
    // run's end.
    latest = std::max(latest, n.origin_time);
    if (n.saved && run == nullptr) {
      latest = std::max(latest, table.records[static_cast<std::size_t>(n.record)].max_prop_time);
    }
  }
  // The line marked: the saved genotype with the most creatures at the end
  // of the run, or without a run the one that reached the highest share.
  int dominant = -1;
  // The comparison below is strict: a score of 0 marks nothing, and of equal scores the one higher
  // up the figure wins.
  double best = 0;
  for (int id : order) {
    const history::PhyloNode& n = tree.node(id);
    if (!n.saved) {
      continue;
    }
    double score = table.records[static_cast<std::size_t>(n.record)].max_prop_pop;
    if (run != nullptr) {
      // The tracker is searched by genome size and the label's integer form. A saved genotype it
      // does not hold scores 0.
      const history::GenotypeRun* g = run->find(n.size, summary::Lbl2Int(n.label.c_str()));
      score = g != nullptr ? static_cast<double>(g->count) : 0;
    }
    if (score > best) {
      best = score;
      dominant = id;
    }
  }
  std::vector<bool> on_line(row_of.size(), false);
  // Climbs from the dominant genotype to its root, both included; with dominant at -1 the loop
  // does not run.
  for (int v = dominant; v >= 0; v = tree.node(v).parent) {
    on_line[static_cast<std::size_t>(v)] = true;
  }
  if (dominant >= 0) {
    data.dominant = tree.node(dominant).genotype;
  }
  data.t_hi = rundata::instant_millions(latest);
  // Both lower bounds start high and are brought down by the rows; size_lo's INT32_MAX is replaced
  // below if there are none.
  data.t_lo = data.t_hi;
  data.size_lo = INT32_MAX;
  data.size_hi = 0;
  for (int id : order) {
    const history::PhyloNode& n = tree.node(id);
    PhylogenyPlotData::Line line;
    line.genotype = n.genotype;
    // The parent's row is already known, as rows_of lists it first.
    line.parent = n.parent >= 0 ? row_of[static_cast<std::size_t>(n.parent)] : -1;
    line.start = rundata::instant_millions(n.origin_time);
    line.end = data.t_hi;
    if (run != nullptr) {
      const history::GenotypeRun* g = run->find(n.size, summary::Lbl2Int(n.label.c_str()));
      // Three cases follow: a genotype unknown to the tracker or never alive ends where it starts,
      // one with a destruction time ends there, and one without keeps the right edge set above.
      std::optional<std::uint64_t> gone = g != nullptr ? g->destruction_time() : std::nullopt;
      if (g == nullptr || !g->ever_alive) {
        line.end = line.start;  // never alive in this run
      } else if (gone) {
        // An end earlier than the origin is raised to it, so a line does not run backwards.
        line.end = std::max(line.start, rundata::instant_millions(*gone));
      }
    }
    line.size = n.size;
    if (n.saved) {
      line.peak_share = table.records[static_cast<std::size_t>(n.record)].max_prop_pop;
    }
    line.dominant = on_line[static_cast<std::size_t>(id)];
    row_of[static_cast<std::size_t>(id)] = static_cast<int>(data.rows.size());
    data.rows.push_back(line);
    data.t_lo = std::min(data.t_lo, line.start);
    data.size_lo = std::min(data.size_lo, n.size);
    data.size_hi = std::max(data.size_hi, n.size);
  }
  if (data.rows.empty()) {
    data.t_lo = 0;
    data.size_lo = 0;
  }
  // Keeps the time axis from having no length: if everything falls at 5 million, it runs from 5 to
  // 6.
  if (data.t_hi <= data.t_lo) {
    data.t_hi = data.t_lo + 1;
  }
}

double phylogeny_page_height(std::size_t rows) {
  // 13 rows would give 178 and get the minimum, 180; 14 give 188; from 150 on it stays at 1548.
  return std::max(180.0, 48 + kRowPoints * static_cast<double>(std::min(rows, kNamedRows)));
}

std::string draw_phylogeny(Figure& figure,
                           const PhylogenyPlotData& data,
                           const std::string& title,
                           LegendMode legend_mode) {
  Measure measure = figure_measure(figure);
  const std::size_t n = data.rows.size();
  Axis time{"Time (millions of instructions)", data.t_lo, data.t_hi, "Time (millions)", true};
  // At least 1, so that an empty tree still has an axis with some length.
  Axis rows{"genotypes, in tree order", 0, static_cast<double>(std::max<std::size_t>(n, 1)),
            "genotypes", true};
  double room = chart_side_height(measure, figure.height(), title, time.name);
  // Names are listed only if every row has the height of a line of text; otherwise the axis keeps
  // its title.
  if (n > 0 && static_cast<double>(n) * measure("0", kTextPoints).height <= room) {
    rows.name.clear();
    for (const PhylogenyPlotData::Line& line : data.rows) {
      rows.categories.push_back(line.genotype);
    }
  }
  std::vector<LegendItem> legend;
  if (!data.dominant.empty()) {
    legend.push_back({"line of " + data.dominant, ink_colour(), LegendItem::kLine});
  }
  const std::string size_name = "genome size";
  LegendPlacement placed = place_legend(measure, figure.width(), figure.height(), title, time.name,
                                        legend, legend_mode, false, {});
  double side =
      std::max(placed.side_width, colour_bar_width(measure, data.size_lo, data.size_hi, size_name));
  auto layout = chart_layout(measure, figure.width(), figure.height(), title, time, {rows}, side,
                             placed.below_height);
  // Returned before anything is drawn. plot_write compares this very text to decide on smaller
  // type, then on searching for a size that fits.
  if (!layout) {
    return kFigureTooSmall;
  }
  const Panel& panel = layout->panels[0];
  // The axis counts upwards and rows downwards, so the row is subtracted; the 0.5 centres it in
  // its band. Of 4 rows, row 0 lies at 3.5 and row 3 at 0.5.
  auto row_y = [&](int row) { return panel.page_y(static_cast<double>(n) - row - 0.5); };
  cairo_t* cr = figure.cr();
  clip_to(figure, panel);
  cairo_set_line_cap(cr, CAIRO_LINE_CAP_BUTT);
  for (std::size_t i = 0; i < n; ++i) {
    const PhylogenyPlotData::Line& line = data.rows[i];
    Rgb c = size_colour(data, line.size);
    cairo_set_source_rgb(cr, c.r, c.g, c.b);
    double x0 = panel.page_x(line.start);
    double y = row_y(static_cast<int>(i));
    // The join stands at the child's origin and takes the child's colour; a root has none.
    if (line.parent >= 0) {
      cairo_set_line_width(cr, 0.4);
      cairo_move_to(cr, x0, row_y(line.parent));
      cairo_line_to(cr, x0, y);
      cairo_stroke(cr);
    }
    cairo_set_line_width(cr, line_width(line.peak_share));
    // A genotype that lived no time still shows as a short stroke.
    cairo_move_to(cr, x0 - 0.3, y);
    cairo_line_to(cr, std::max(panel.page_x(line.end), x0 + 0.3), y);
    // The line is still cairo's current path here; cairo_stroke clears it. The width passed is at
    // least 3, even for a line drawn 0.4 wide.
    figure.link(line.genotype, std::max(3.0, line_width(line.peak_share)));
    cairo_stroke(cr);
  }
  // The dominant line over the others, thin enough to leave their colours.
  Rgb ink = ink_colour();
  cairo_set_source_rgb(cr, ink.r, ink.g, ink.b);
  cairo_set_line_width(cr, 0.6);
  // A second pass, so that no later row covers the tracing. Each marked genotype is traced to its
  // own end, beyond the point where the next one branches off.
  for (std::size_t i = 0; i < n; ++i) {
    const PhylogenyPlotData::Line& line = data.rows[i];
    if (!line.dominant) {
      continue;
    }
    double x0 = panel.page_x(line.start);
    if (line.parent >= 0) {
      cairo_move_to(cr, x0, row_y(line.parent));
      cairo_line_to(cr, x0, row_y(static_cast<int>(i)));
    }
    cairo_move_to(cr, x0, row_y(static_cast<int>(i)));
    cairo_line_to(cr, panel.page_x(line.end), row_y(static_cast<int>(i)));
    cairo_stroke(cr);
  }
  // The clip has to go before the frame and legend, which reach outside the panel.
  unclip(figure);
  draw_chart_frame(figure, *layout);
  Rect bar = layout->side;
  if (placed.below_height > 0) {
    draw_legend(figure, layout->below, placed.items);
  } else if (!placed.items.empty()) {
    draw_legend(figure, layout->side, placed.items);
    // A legend at the side takes two lines of text off the top of the colour bar; placed below, it
    // leaves the bar the full side.
    double legend_height = 2 * measure("0", kTextPoints).height;
    bar.y += legend_height;
    bar.height -= legend_height;
  }
  // The same upper limit as in size_colour, so that the bar shows the colours the lines have.
  draw_colour_bar(figure, bar, data.size_lo, data.size_hi, size_name, kSizeTop);
  return {};
}

}  // namespace plots
