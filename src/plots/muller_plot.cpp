// The Muller figure. Every point's genotype counts are found on the tree
// once, by size and label number, through a table filled as names are met;
// each band is then a polygon along its upper edge and back along its
// lower one, drawn after the band that holds it, in its clade's hue and
// style (see band_colour), so that nested bands stay apart in any number of
// clades.
#include "plots/muller_plot.h"

#include <algorithm>
#include <cmath>
#include <numeric>
#include <unordered_map>

#include "plots/class_strokes.h"
#include "plots/window_ends.h"

namespace plots {
namespace {

Rgb root_colour() {
  return {0xD9 / 255.0, 0xCF / 255.0, 0xB8 / 255.0};
}

// A band in its clade's hue (the clade's rank by its peak, so that the
// clades that peak highest take the plain hues), darker at every other
// depth and lighter for every other sibling, so that a band differs from
// the band holding it and from the one beside it without an edge drawn
// between them.
Rgb band_colour(const MullerLayout& m,
                const std::vector<int>& rank,
                std::size_t band,
                int sibling) {
  if (m.clade[band] < 0) {
    return root_colour();
  }
  Rgb c = class_colour(rank[static_cast<std::size_t>(m.clade[band])]);
  if (m.depth[band] % 2 == 0) {
    c = {c.r * 0.72, c.g * 0.72, c.b * 0.72};
  }
  if (sibling % 2 == 1) {
    c = {c.r + (1 - c.r) * 0.35, c.g + (1 - c.g) * 0.35, c.b + (1 - c.b) * 0.35};
  }
  return c;
}

// The tree's node of each genotype of the replay, -1 for those it lacks.
class NodeIds {
 public:
  explicit NodeIds(const history::Phylogeny& tree) : tree_(tree) {}
  int find(std::int32_t size, std::int32_t label) {
    std::int64_t key = static_cast<std::int64_t>(size) << 32 | static_cast<std::uint32_t>(label);
    auto [it, added] = ids_.try_emplace(key, -1);
    if (added) {
      int id = tree_.find(tables::class_name(size, label));
      // A node only named as a parent has no creatures of its own in the
      // figure: they are of no genotype the genebank holds.
      it->second = id >= 0 && tree_.node(id).saved ? id : -1;
    }
    return it->second;
  }

 private:
  const history::Phylogeny& tree_;
  std::unordered_map<std::int64_t, int> ids_;  // size and label number -> node, -1 for none
};

}  // namespace

void muller_from_ends(const WindowEnds& ends,
                      const history::Phylogeny& tree,
                      double min_share,
                      MullerData& data) {
  data = {};
  data.every = ends.every;
  data.times = ends.times;
  NodeIds ids(tree);
  std::vector<MullerPoint> points(ends.times.size());
  for (std::size_t t = 0; t < points.size(); ++t) {
    for (const ClassCount& r : ends.at(t)) {
      points[t].living += r.count;
      int id = ids.find(r.size, r.label);
      if (id >= 0 && r.count > 0) {
        points[t].counts.emplace_back(id, r.count);
      }
    }
    data.living.push_back(points[t].living);
  }
  std::vector<int> parent(static_cast<std::size_t>(tree.size()));
  for (int id = 0; id < tree.size(); ++id) {
    parent[static_cast<std::size_t>(id)] = tree.node(id).parent;
  }
  data.layout = muller_layout(parent, points, min_share);
  const MullerLayout& m = data.layout;
  for (int node : m.node) {
    data.names.push_back(tree.node(node).genotype);
  }
  for (const MullerPoint& p : points) {
    for (const auto& [id, count] : p.counts) {
      data.small_trees |= m.band_of[static_cast<std::size_t>(id)] < 0;
    }
  }
  data.clades.resize(static_cast<std::size_t>(m.clades));
  std::vector<std::vector<std::int64_t>> clade_counts(data.clades.size(),
                                                      std::vector<std::int64_t>(points.size(), 0));
  for (std::size_t b = 0; b < m.node.size(); ++b) {
    if (m.clade[b] < 0) {
      continue;
    }
    auto c = static_cast<std::size_t>(m.clade[b]);
    if (m.parent[b] < 0 || m.clade[static_cast<std::size_t>(m.parent[b])] != m.clade[b]) {
      // The clade's first band: the root's child itself, or its nearest
      // drawn descendant when the child was merged into the root.
      int v = m.node[b];
      while (tree.node(tree.node(v).parent).parent >= 0) {
        v = tree.node(v).parent;
      }
      data.clades[c] = tree.node(v).genotype;
    }
    for (std::size_t t = 0; t < points.size(); ++t) {
      clade_counts[c][t] += m.count[b][t];
    }
  }
  for (const auto& series : clade_counts) {
    data.clade_peak.push_back(series.empty() ? 0 : *std::max_element(series.begin(), series.end()));
  }
}

std::string draw_muller(Figure& figure,
                        const MullerData& data,
                        const std::string& title,
                        LegendMode legend_mode) {
  Measure measure = figure_measure(figure);
  const MullerLayout& m = data.layout;
  Axis time{"Time (millions of instructions)", data.times.empty() ? 0 : data.times.front(),
            data.times.empty() ? 1 : data.times.back(), "Time (millions)", true};
  // The legend: the grey band, the roots, then the clades that peak
  // highest, as many as fit.
  std::vector<LegendItem> legend;
  legend.push_back({data.small_trees ? "not in the genebank, small trees" : "not in the genebank",
                    other_colour(), LegendItem::kSwatch});
  std::vector<std::size_t> roots;
  for (std::size_t b = 0; b < m.node.size(); ++b) {
    if (m.parent[b] < 0) {
      roots.push_back(b);
    }
  }
  if (!roots.empty()) {
    std::string name = roots.size() == 1 ? data.names[roots[0]] + " (root)"
                                         : std::to_string(roots.size()) + " roots";
    legend.push_back({name, root_colour(), LegendItem::kSwatch});
  }
  std::vector<std::size_t> ranked(data.clades.size());
  std::iota(ranked.begin(), ranked.end(), 0);
  std::stable_sort(ranked.begin(), ranked.end(), [&](std::size_t a, std::size_t b) {
    return data.clade_peak[a] > data.clade_peak[b];
  });
  std::vector<int> rank(ranked.size());
  for (std::size_t i = 0; i < ranked.size(); ++i) {
    int n = static_cast<int>(i);
    rank[ranked[i]] = n;
    legend.push_back(
        {data.clades[ranked[i]], class_colour(n), LegendItem::kSwatch, class_style(n)});
  }
  Axis share{"share of the population", 0, 1, "share", true};
  LegendChart chart = legend_chart(
      measure, figure.width(), figure.height(), title, time, {share}, legend, legend_mode, true,
      [](std::size_t left) { return "and " + std::to_string(left) + " more clades"; });
  const LegendPlacement& placed = chart.legend;
  const std::optional<ChartLayout>& layout = chart.layout;
  if (!layout || (!placed.named_enough && !figure.smallest_text())) {
    return kFigureTooSmall;
  }
  const Panel& panel = layout->panels[0];
  cairo_t* cr = figure.cr();
  clip_to(figure, panel);
  // A band's outline over the points where it has a height, and one on
  // either side where it opens and closes: a long run's bands live briefly.
  auto band = [&](const std::vector<double>& upper, const std::vector<double>& lower) {
    std::size_t first = 0;
    std::size_t last = data.times.size();
    while (first < last && upper[first] <= lower[first]) {
      ++first;
    }
    while (last > first && upper[last - 1] <= lower[last - 1]) {
      --last;
    }
    if (first == last) {
      return false;
    }
    first = first > 0 ? first - 1 : 0;
    last = std::min(last + 1, data.times.size());
    for (std::size_t t = first; t < last; ++t) {
      cairo_line_to(cr, panel.page_x(data.times[t]), panel.page_y(upper[t]));
    }
    for (std::size_t t = last; t-- > first;) {
      cairo_line_to(cr, panel.page_x(data.times[t]), panel.page_y(lower[t]));
    }
    cairo_close_path(cr);
    return true;
  };
  if (!data.times.empty()) {
    Rgb grey = other_colour();
    cairo_set_source_rgb(cr, grey.r, grey.g, grey.b);
    if (band(m.other_upper, m.other_lower)) {
      cairo_fill(cr);
    }
    std::vector<int> children(m.node.size(), 0);
    for (std::size_t b = 0; b < m.node.size(); ++b) {
      int sibling = m.parent[b] < 0 ? 0 : children[static_cast<std::size_t>(m.parent[b])]++;
      if (band(m.upper[b], m.lower[b])) {
        figure.link(data.names[b]);
        int style = m.clade[b] < 0 ? 0 : class_style(rank[static_cast<std::size_t>(m.clade[b])]);
        fill_styled(cr, band_colour(m, rank, b, sibling), style);
      }
    }
  }
  unclip(figure);
  draw_chart_frame(figure, *layout);
  draw_legend(figure, placed.below_height > 0 ? layout->below : layout->side, placed.items);
  return {};
}

tables::Shape muller_shape() {
  return tables::Shape{{"time", "genotype", "parent", "population", "lower", "upper"}, 1};
}

void write_muller_data(const MullerData& data, tables::TableWriter& w) {
  const MullerLayout& m = data.layout;
  for (std::size_t t = 0; t < data.times.size(); ++t) {
    w.group({static_cast<std::int64_t>(std::llround(data.times[t] * 1e6))});
    std::int64_t in_bands = 0;
    for (std::size_t b = 0; b < m.node.size(); ++b) {
      in_bands += m.count[b][t];
      tables::Cell parent = m.parent[b] < 0
                                ? tables::Cell(std::nullopt)
                                : tables::Cell(data.names[static_cast<std::size_t>(m.parent[b])]);
      w.row({data.names[b], parent, m.count[b][t], m.lower[b][t], m.upper[b][t]});
    }
    w.row({"other", std::nullopt, data.living[t] - in_bands, m.other_lower[t], m.other_upper[t]});
  }
  w.finish();
}

}  // namespace plots
