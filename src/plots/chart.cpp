// Chart layout and frame. Every axis has its 5 to 8 ticks whatever the
// room (plots/ticks.h); where the room is short the labels thin out
// instead: on x so that a label's width and a gap lie between two, on y a
// line and a little between two.
#include "plots/chart.h"

#include <algorithm>
#include <cmath>

#include "plots/class_strokes.h"

namespace plots {
namespace {

// Works out where panels, tick labels and legends go on a page, and draws the parts that figures
// share. The legend is placed first, because the room it takes at the side or below is an input of
// chart_layout; legend_chart runs the two in turn until they fit. The layout's panels then carry
// the ticks and the mapping from values to page points, so that frame and data agree. Text sizes
// come through a Measure, and pads and swatches scale with them, so a change of text size needs a
// new layout.
constexpr double kPanelGap = 0.8;   // lines of text between two stacked panels
constexpr double kLeastArea = 2;    // lines of text a plot area is high and wide at least
constexpr double kSwatch = 8;       // legend swatch and colour bar width
constexpr double kLineWidth = 0.8;  // data lines

double widest_label(const Measure& measure, const Ticks& t) {
  double w = 0;
  for (double v : t.values) {
    w = std::max(w, measure(tick_label(v, t), kTextPoints).width);
  }
  return w;
}

// Every how many rows a name of `need` points fits when they lie `room`
// apart.
int label_every(double room, double need) {
  // Without room the step is so large that in practice the first row alone is named. Otherwise a
  // need of 9 points with rows 4 apart gives 3, and the small subtraction keeps an exact fit from
  // being rounded up to the next step.
  if (!(room > 0)) {
    return 1 << 20;
  }
  return std::max(1, static_cast<int>(std::ceil(need / room - 1e-9)));
}

// The room above the panels: the title's line, or half a label's for the
// top tick's.
double chart_top(const Measure& measure, const std::string& title) {
  const double pad = pad_of(measure);
  if (title.empty()) {
    return pad + measure("0", kTextPoints).height / 2;
  }
  return pad + measure(title, kTitlePoints).height + pad;
}

// The axis' name, or its short name when the name is longer than the axis.
std::string fitting_name(const Measure& measure, const Axis& axis, double length) {
  // The short name is not measured in its turn, and an axis without one keeps its long name even
  // where that overruns.
  if (!axis.short_name.empty() && measure(axis.name, kTextPoints).width > length) {
    return axis.short_name;
  }
  return axis.name;
}

void set_colour(Figure& figure, Rgb c) {
  cairo_set_source_rgb(figure.cr(), c.r, c.g, c.b);
}

// Where v lies along an axis of ticks t, 0 at its low end and 1 at its high.
double fraction(const Ticks& t, double v) {
  // From 1 to 1000 the value 10 lies at one third. Zero and negative values have no logarithm and
  // go a thousand axis lengths below the low end, so a line towards them leaves the panel steeply.
  // Results are not held to 0..1; the drawing relies on clip_to for what falls outside.
  if (t.log) {
    double span = std::log10(t.hi / t.lo);
    return span != 0 && v > 0 ? std::log10(v / t.lo) / span : (v > 0 ? 0 : -1e3);
  }
  double span = t.hi - t.lo;
  return span != 0 ? (v - t.lo) / span : 0;
}

}  // namespace

double pad_of(const Measure& measure) {
  return kPad * measure("0", kTextPoints).height / 10;
}

namespace {

// The width of a legend's swatch and of the colour bar, in proportion to
// the text as the pads are.
double swatch_of(const Measure& measure) {
  return kSwatch * measure("0", kTextPoints).height / 10;
}

}  // namespace

double Panel::page_x(double v) const {
  return area.x + fraction(x, v) * area.width;
}

double Panel::row_y(std::size_t i) const {
  // Row 0 is at the top although y values grow upwards: of 4 rows the first is centred on 3.5 and
  // the last on 0.5, on an axis from 0 to 4.
  return page_y(static_cast<double>(categories.size() - i) - 0.5);
}

double Panel::page_y(double v) const {
  // Page coordinates grow downwards, hence the subtraction from the bottom edge.
  return area.y + area.height - fraction(y, v) * area.height;
}

Ticks axis_ticks(const Axis& axis) {
  return axis.log ? log_ticks(axis.lo, axis.hi) : axis_ticks(axis.lo, axis.hi, axis.exact);
}

// Tries every label, then every second, every third and so on, and takes the first set whose
// labels lie at least `need` apart. Ticks 0, 10, 20, 30, 40 on 100 points with a need of 40 lie 25
// apart, which is too close; every second gives 50, so 0, 20 and 40 are labelled. The result has
// one entry per tick, which lets the drawing index it alongside the values.
std::vector<bool> tick_labels(const Ticks& ticks, double length, double need) {
  const std::size_t n = ticks.values.size();
  std::vector<double> at(n);
  for (std::size_t i = 0; i < n; ++i) {
    at[i] = fraction(ticks, ticks.values[i]) * length;
  }
  auto fits = [&](const std::vector<bool>& set) {
    // Far enough below any position that the first label always fits.
    double last = -1e300;
    for (std::size_t i = 0; i < n; ++i) {
      if (set[i]) {
        if (at[i] - last < need - 1e-9) {
          return false;
        }
        last = at[i];
      }
    }
    return true;
  };
  for (std::size_t every = 1; every < n; ++every) {
    std::vector<bool> set(n);
    int count = 0;
    for (std::size_t i = 0; i < n; ++i) {
      // On a linear axis the multiples of every steps, so that 0 keeps its label.
      long k = ticks.log ? static_cast<long>(i) : std::lround(ticks.values[i] / ticks.step);
      // The remainder is 0 for negative multiples too, so -20, 0 and 20 stay together when every
      // second tick of a step of 10 is taken.
      set[i] = k % static_cast<long>(every) == 0;
      count += set[i] ? 1 : 0;
    }
    // A single label would not show the scale, so a set needs two to be taken here.
    if (count >= 2 && fits(set)) {
      return set;
    }
  }
  // No even spacing worked, or there are fewer than two ticks. Both ends are tried, and if they
  // collide the low end alone keeps its label. A lone tick is front and back at once, which is why
  // the back is not cleared when n is 1.
  std::vector<bool> ends(n, false);
  if (n > 0) {
    ends.front() = true;
    ends.back() = true;
    if (!fits(ends)) {
      ends.back() = n == 1;
    }
  }
  return ends;
}

std::optional<ChartLayout> chart_layout(const Measure& measure,
                                        double width,
                                        double height,
                                        const std::string& title,
                                        const Axis& x,
                                        const std::vector<Axis>& ys,
                                        double side_width,
                                        double below_height) {
  const double pad = pad_of(measure);
  ChartLayout layout;
  layout.title = title;
  layout.x_name = x.name;
  double line = measure("0", kTextPoints).height;
  double top = chart_top(measure, title);
  layout.title_y = pad;
  double below = below_height > 0 ? below_height + pad : 0;
  // chart_side_height is the page less the top and the bottom margin, so this subtraction gets
  // that bottom margin back, and the room of a legend below is added to it. Changing the margin
  // there therefore moves the panels here.
  double bottom = height - top - chart_side_height(measure, height, title, x.name) + below;
  // At least one, so that a chart without y axes does not divide by zero.
  std::size_t n = std::max<std::size_t>(ys.size(), 1);
  double panel_height = (height - top - bottom - kPanelGap * line * static_cast<double>(n - 1)) /
                        static_cast<double>(n);

  // The vertical measures are settled before the horizontal ones: the panel height decides the y
  // ticks' labels, their width decides the left margin, and that decides how wide the plot area
  // is.
  double left_labels = 0;
  for (std::size_t i = 0; i < ys.size(); ++i) {
    Panel p;
    p.y_name = fitting_name(measure, ys[i], panel_height);
    if (!ys[i].categories.empty()) {
      p.categories = ys[i].categories;
      // Each category takes one unit of the axis, which is what row_y counts on. The empty tick
      // list keeps the frame from drawing numbers beside the names.
      p.y = Ticks{0, static_cast<double>(p.categories.size()), 1, {}};
      p.category_every =
          label_every(panel_height / static_cast<double>(p.categories.size()), line * 0.9);
      // Steps over the rows that get no name, so a long name that is not written does not widen
      // the margin. draw_chart_frame picks its rows by the same step.
      for (std::size_t row = 0; row < p.categories.size(); row += p.category_every) {
        left_labels = std::max(left_labels, measure(p.categories[row], kTextPoints).width);
      }
    } else {
      p.y = axis_ticks(ys[i]);
      p.y_labels = tick_labels(p.y, panel_height, line * 1.1);
      left_labels = std::max(left_labels, widest_label(measure, p.y));
    }
    layout.panels.push_back(p);
  }
  // From the page's edge inwards: a pad, the upright axis name, a pad, the widest label, a pad and
  // the tick. The widest label over all panels is used, so that stacked panels line up on the
  // left.
  double left = pad + line + pad + left_labels + pad + kTickLength;
  Ticks x_ticks = axis_ticks(x);
  // The last x label is centred on the right edge and may reach past it.
  double x_label = widest_label(measure, x_ticks);
  double right = std::max(x_label / 2, pad) + (side_width > 0 ? side_width + 2 * pad : pad);
  double area_width = width - left - right;
  // An area under two lines of text either way is refused, with 10-point lines anything under 20
  // points. This also catches the negative sizes that come out when margins or legend exceed the
  // page.
  if (area_width < kLeastArea * line || panel_height < kLeastArea * line) {
    return std::nullopt;
  }
  std::vector<bool> x_labels = tick_labels(x_ticks, area_width, x_label + 2 * pad);
  double y = top;
  layout.x_name = fitting_name(measure, x, area_width);
  // All panels get the same x ticks and width, so one x value lies straight below itself from
  // panel to panel.
  for (Panel& p : layout.panels) {
    p.area = {left, y, area_width, panel_height};
    p.x = x_ticks;
    p.x_labels = x_labels;
    y += panel_height + kPanelGap * line;
  }
  // The side box spans the height of the panels, and the box below lies against the page's bottom
  // pad. Both are filled in whether or not a legend goes there; a size of 0 marks the unused one.
  layout.side = {width - side_width - pad, top, side_width, height - top - bottom};
  layout.below = {pad, height - pad - below_height, width - 2 * pad, below_height};
  return layout;
}

Measure figure_measure(const Figure& figure) {
  // The function refers to the figure and must not outlive it.
  return [&figure](const std::string& text, double points) { return figure.measure(text, points); };
}

void draw_chart_frame(Figure& figure, const ChartLayout& layout) {
  const double pad = pad_of(figure_measure(figure));
  cairo_t* cr = figure.cr();
  if (!layout.title.empty()) {
    figure.text(figure.width() / 2, layout.title_y, layout.title, kTitlePoints, {0.5, 0});
  }
  cairo_set_line_width(cr, 0.6);
  set_colour(figure, ink_colour());
  for (std::size_t i = 0; i < layout.panels.size(); ++i) {
    const Panel& p = layout.panels[i];
    bool last = i + 1 == layout.panels.size();
    const Rect& a = p.area;
    cairo_rectangle(cr, a.x, a.y, a.width, a.height);
    cairo_stroke(cr);
    for (std::size_t k = 0; k < p.y.values.size(); ++k) {
      double v = p.y.values[k];
      double py = p.page_y(v);
      cairo_move_to(cr, a.x - kTickLength, py);
      cairo_line_to(cr, a.x, py);
      cairo_stroke(cr);
      // Every tick gets its mark; thinning takes away only the text.
      if (p.y_labels[k]) {
        figure.text(a.x - kTickLength - pad, py, tick_label(v, p.y), kTextPoints, {1, 0.5});
      }
    }
    for (std::size_t row = 0; row < p.categories.size(); ++row) {
      double py = p.row_y(row);
      cairo_move_to(cr, a.x - kTickLength, py);
      cairo_line_to(cr, a.x, py);
      cairo_stroke(cr);
      if (row % static_cast<std::size_t>(p.category_every) == 0) {
        figure.text(a.x - kTickLength - pad, py, p.categories[row], kTextPoints, {1, 0.5});
      }
    }
    for (std::size_t k = 0; k < p.x.values.size(); ++k) {
      double v = p.x.values[k];
      double px = p.page_x(v);
      cairo_move_to(cr, px, a.y + a.height);
      cairo_line_to(cr, px, a.y + a.height + kTickLength);
      cairo_stroke(cr);
      // Stacked panels share the x axis, so the upper ones show bare ticks and the bottom one
      // alone has labels.
      if (last && p.x_labels[k]) {
        figure.text(px, a.y + a.height + kTickLength + pad, tick_label(v, p.x), kTextPoints,
                    {0.5, 0});
      }
    }
    if (!p.y_name.empty()) {
      figure.text(pad, a.y + a.height / 2, p.y_name, kTextPoints, {0.5, 0, true});
    }
    if (last && !layout.x_name.empty()) {
      double line = figure.measure("0", kTextPoints).height;
      // The offset is the tick, two pads and the line of the tick labels. It has to agree with the
      // bottom margin in chart_side_height, which leaves one line and a pad from here on.
      figure.text(a.x + a.width / 2, a.y + a.height + kTickLength + 2 * pad + line, layout.x_name,
                  kTextPoints, {0.5, 0});
    }
  }
}

void clip_to(Figure& figure, const Panel& panel) {
  // Cairo can only narrow a clip, so the state is saved here and restored by unclip. Each call
  // needs its unclip, which also undoes colours and line widths set in between.
  cairo_save(figure.cr());
  cairo_rectangle(figure.cr(), panel.area.x, panel.area.y, panel.area.width, panel.area.height);
  cairo_clip(figure.cr());
}

void unclip(Figure& figure) {
  cairo_restore(figure.cr());
}

namespace {

// A line's key is longer than a swatch, so that its dashes show.
constexpr double kLineKey = 13;

int legend_rows(double line, double height) {
  return std::max(1, static_cast<int>(height / line));
}

double key_width(const Measure& measure, const std::vector<LegendItem>& items) {
  double swatch = swatch_of(measure);
  double w = swatch;
  for (const LegendItem& item : items) {
    // One line among the items widens the key of them all, so that the labels start at the same x.
    w = std::max(w, item.kind == LegendItem::kLine ? swatch * kLineKey / kSwatch : swatch);
  }
  return w;
}

// The width of one column of the legend, without the gap after it.
double column_width(const Measure& measure, const std::vector<LegendItem>& items) {
  const double pad = pad_of(measure);
  double w = 0;
  for (const LegendItem& item : items) {
    w = std::max(w, measure(item.label, kTextPoints).width);
  }
  return key_width(measure, items) + pad + w;
}

// How many columns of the legend go across width.
int columns_across(const Measure& measure, const std::vector<LegendItem>& items, double width) {
  const double pad = pad_of(measure);
  double column = column_width(measure, items) + 2 * pad;
  // The last column needs no gap after it, so one gap is added to the width before dividing. With
  // columns of 30, gaps of 6 and a width of 100 this is 106 / 36, two columns; a third would need
  // 102.
  return std::max(1, static_cast<int>((width + 2 * pad) / column));
}

void draw_key(Figure& figure, const LegendItem& item, double x, double mid, double key) {
  cairo_t* cr = figure.cr();
  // A swatch no taller than the text beside it.
  double swatch = swatch_of(figure_measure(figure));
  double high = std::min(swatch - 1, figure.measure("0", kTextPoints).height * 0.75);
  switch (item.kind) {
    case LegendItem::kSwatch:
      cairo_rectangle(cr, x, mid - high / 2, swatch, high);
      fill_styled(cr, item.colour, item.style);
      break;
    case LegendItem::kLine:
      cairo_move_to(cr, x, mid);
      cairo_line_to(cr, x + key, mid);
      stroke_styled(cr, item.colour, 1.2, item.style);
      break;
    case LegendItem::kStartMarker:
    case LegendItem::kEndMarker:
      draw_marker(figure, x + swatch / 2, mid, item.kind, item.colour);
      break;
    // No key is drawn, but draw_legend still indents the label like the others.
    case LegendItem::kText:
      break;
    case LegendItem::kMark:
      set_colour(figure, item.colour);
      cairo_set_line_width(cr, 1.2);
      cairo_move_to(cr, x + swatch / 2, mid - high / 2 - 0.5);
      cairo_line_to(cr, x + swatch / 2, mid + high / 2 + 0.5);
      cairo_stroke(cr);
      break;
  }
}

// The fewest items a cut legend names for it to be worth its room.
constexpr std::size_t kFewestNamed = 3;

// Items cut to n, the last of them naming how many are left out.
std::vector<LegendItem> cut_items(std::vector<LegendItem> items,
                                  std::size_t n,
                                  const std::function<std::string(std::size_t)>& more) {
  if (items.size() <= n) {
    return items;
  }
  // The notice takes one of the n places: 10 items cut to 4 keep 3 and end with more(7). `more` is
  // called only when something is cut and n is above 0, so a caller that never cuts may pass it
  // empty.
  std::size_t kept = n > 0 ? n - 1 : 0;
  std::size_t left = items.size() - kept;
  items.resize(kept);
  if (n > 0) {
    items.push_back({more(left), ink_colour(), LegendItem::kText});
  }
  return items;
}

}  // namespace

double legend_width(const Measure& measure, const std::vector<LegendItem>& items, double height) {
  const double pad = pad_of(measure);
  if (items.empty()) {
    return 0;
  }
  int rows = legend_rows(measure("0", kTextPoints).height, height);
  // Rounded up: 25 items in rows of 10 need 3 columns, with 2 gaps between them.
  int columns = (static_cast<int>(items.size()) + rows - 1) / rows;
  return columns * column_width(measure, items) + (columns - 1) * 2 * pad;
}

double legend_height_below(const Measure& measure,
                           const std::vector<LegendItem>& items,
                           double width) {
  if (items.empty()) {
    return 0;
  }
  std::size_t columns = static_cast<std::size_t>(columns_across(measure, items, width));
  std::size_t rows = (items.size() + columns - 1) / columns;
  return static_cast<double>(rows) * measure("0", kTextPoints).height;
}

void draw_legend(Figure& figure, const Rect& box, const std::vector<LegendItem>& items) {
  if (items.empty()) {
    return;
  }
  Measure measure = figure_measure(figure);
  const double pad = pad_of(measure);
  double line = measure("0", kTextPoints).height;
  // A box of exactly so many lines may divide to just under that number; the hundredth of a line
  // keeps the truncation from losing a row and pushing items into an extra column.
  int rows = legend_rows(line, box.height + line * 0.01);
  double step = column_width(measure, items) + 2 * pad;
  double key = key_width(measure, items);
  for (std::size_t i = 0; i < items.size(); ++i) {
    const LegendItem& item = items[i];
    // Items run down a column first and then to the right, in a box below the chart as well.
    double x = box.x + static_cast<double>(static_cast<int>(i) / rows) * step;
    double y = box.y + static_cast<double>(static_cast<int>(i) % rows) * line;
    draw_key(figure, item, x, y + line / 2, key);
    figure.text(x + key + pad, y, item.label, kTextPoints, {0, 0});
  }
}

LegendPlacement place_legend(const Measure& measure,
                             double width,
                             double height,
                             const std::string& title,
                             const std::string& x_name,
                             const std::vector<LegendItem>& items,
                             LegendMode mode,
                             bool cut,
                             const std::function<std::string(std::size_t)>& more,
                             std::size_t rows) {
  const double pad = pad_of(measure);
  LegendPlacement placed;
  if (mode == LegendMode::kNone || items.empty()) {
    return placed;
  }
  double line = measure("0", kTextPoints).height;
  double column = chart_side_height(measure, height, title, x_name);
  if (mode != LegendMode::kBelow) {
    // A cut side legend is held to the rows of one column; an uncut one may spread over several.
    std::vector<LegendItem> right =
        cut ? cut_items(items, static_cast<std::size_t>(legend_rows(line, column)), more) : items;
    double w = legend_width(measure, right, column);
    // kRight takes the side whatever the width. The automatic mode does so only while the legend
    // keeps within its share of the page, and otherwise goes on to place it below.
    if (mode == LegendMode::kRight || w <= width * kLegendShare) {
      // The notice of a cut counts as an item, so more than three entries means that at least
      // three are truly named.
      placed.named_enough = right.size() == items.size() || right.size() > kFewestNamed;
      placed.items = std::move(right);
      placed.side_width = w;
      return placed;
    }
  }
  double across = width - 2 * pad;
  std::vector<LegendItem> below = items;
  // `rows` caps the height; 0 stands for a quarter of the page, so a height of 400 with 10-point
  // lines allows 10 rows.
  if (cut) {
    // As many as fit in the rows, the text of those left out among them.
    double most =
        (rows > 0 ? static_cast<double>(rows) : std::max(1.0, std::floor(height / 4 / line))) *
        line;
    // Each turn cuts the full list afresh, one entry shorter, so the notice counts everything left
    // out: 5 items become 3 names and more(2), then 2 names and more(3). It stops at a single
    // entry even if that is still too high.
    for (std::size_t keep = items.size();
         keep > 1 && legend_height_below(measure, below, across) > most + 1e-9; --keep) {
      below = cut_items(items, keep - 1, more);
    }
  }
  placed.below_height = legend_height_below(measure, below, across);
  placed.named_enough = below.size() == items.size() || below.size() > kFewestNamed;
  placed.items = std::move(below);
  return placed;
}

LegendChart legend_chart(const Measure& measure,
                         double width,
                         double height,
                         const std::string& title,
                         const Axis& x,
                         const std::vector<Axis>& ys,
                         const std::vector<LegendItem>& items,
                         LegendMode mode,
                         bool cut,
                         const std::function<std::string(std::size_t)>& more) {
  LegendChart chart;
  std::size_t rows = 0;
  // Each retry allows one row fewer than the legend below just took, so the loop ends. It gives up
  // at one row, with a side legend, whose height below is 0, or when cutting is not allowed. The
  // layout returned may then be empty, and the caller has to check it.
  for (;;) {
    chart.legend =
        place_legend(measure, width, height, title, x.name, items, mode, cut, more, rows);
    chart.layout = chart_layout(measure, width, height, title, x, ys, chart.legend.side_width,
                                chart.legend.below_height);
    double line = measure("0", kTextPoints).height;
    std::size_t shown = static_cast<std::size_t>(std::lround(chart.legend.below_height / line));
    if (chart.layout || !cut || shown <= 1) {
      return chart;
    }
    rows = shown - 1;
  }
}

double chart_side_height(const Measure& measure,
                         double height,
                         const std::string& title,
                         const std::string& x_name) {
  const double pad = pad_of(measure);
  double line = measure("0", kTextPoints).height;
  double top = chart_top(measure, title);
  double bottom = kTickLength + pad + line + (x_name.empty() ? 0 : line + pad) + pad;
  return height - top - bottom;
}

double colour_bar_width(const Measure& measure, double lo, double hi, const std::string& name) {
  const double pad = pad_of(measure);
  Ticks t = axis_ticks(lo, hi, true);
  // The name runs upright, so its height and not its length adds to the width.
  return swatch_of(measure) + kTickLength + pad + widest_label(measure, t) + pad +
         measure(name, kTextPoints).height;
}

void draw_colour_bar(Figure& figure,
                     const Rect& side,
                     double lo,
                     double hi,
                     const std::string& name,
                     double top) {
  const double pad = pad_of(figure_measure(figure));
  cairo_t* cr = figure.cr();
  double line = figure.measure("0", kTextPoints).height;
  // Room above and below for the half labels of the end ticks.
  Rect bar{side.x, side.y + line / 2, swatch_of(figure_measure(figure)), side.height - line};
  // The gradient runs from the bottom up, so high values lie at the top as on a y axis.
  cairo_pattern_t* gradient = cairo_pattern_create_linear(0, bar.y + bar.height, 0, bar.y);
  for (int i = 0; i <= 16; ++i) {
    // `top` is how far up the colour scale the bar reaches: at 0.9 its upper end has the colour
    // viridis(0.9). It must match the scaling of the data's colours for the bar to be read
    // correctly.
    Rgb c = viridis(i / 16.0 * top);
    cairo_pattern_add_color_stop_rgb(gradient, i / 16.0, c.r, c.g, c.b);
  }
  cairo_rectangle(cr, bar.x, bar.y, bar.width, bar.height);
  cairo_set_source(cr, gradient);
  cairo_fill(cr);
  // The context holds its own reference to the pattern until the source is replaced, so ours can
  // be dropped.
  cairo_pattern_destroy(gradient);
  set_colour(figure, ink_colour());
  cairo_set_line_width(cr, 0.6);
  Ticks ticks = axis_ticks(lo, hi, true);  // the bar spans the data
  std::vector<bool> labels = tick_labels(ticks, bar.height, line * 1.1);
  for (std::size_t i = 0; i < ticks.values.size(); ++i) {
    double v = ticks.values[i];
    double y = bar.y + bar.height - fraction(ticks, v) * bar.height;
    cairo_move_to(cr, bar.x + bar.width, y);
    cairo_line_to(cr, bar.x + bar.width + kTickLength, y);
    cairo_stroke(cr);
    if (labels[i]) {
      std::string label = tick_label(v, ticks);
      figure.text(bar.x + bar.width + kTickLength + pad, y, label, kTextPoints, {0, 0.5});
    }
  }
  double width = colour_bar_width(figure_measure(figure), lo, hi, name);
  // A name longer than the bar gives way to its first word, then to none.
  std::string shown = name;
  if (figure.measure(shown, kTextPoints).width > bar.height) {
    // A name without a space comes back whole here and is then left out by the check below.
    shown = name.substr(0, name.find(' '));
  }
  if (figure.measure(shown, kTextPoints).width <= bar.height) {
    figure.text(side.x + width, bar.y + bar.height / 2, shown, kTextPoints, {0.5, 1, true});
  }
}

void draw_marker(Figure& figure, double x, double y, LegendItem::Kind kind, Rgb colour) {
  cairo_t* cr = figure.cr();
  set_colour(figure, colour);
  cairo_set_line_width(cr, 1);
  if (kind == LegendItem::kStartMarker) {
    // Without a new sub-path the arc would be joined by a line to any current point.
    cairo_new_sub_path(cr);
    cairo_arc(cr, x, y, 2.5, 0, 2 * M_PI);
    cairo_stroke(cr);
  } else {
    cairo_rectangle(cr, x - 2.5, y - 2.5, 5, 5);
    cairo_fill(cr);
  }
}

void draw_time_path(Figure& figure,
                    const Panel& panel,
                    const std::vector<PathPoint>& points,
                    double t_lo,
                    double t_hi) {
  cairo_t* cr = figure.cr();
  clip_to(figure, panel);
  cairo_set_line_width(cr, kLineWidth);
  cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
  // Segments of one of 64 shades go out as one stroke: a long run stays a
  // few hundred paths in a vector file, not one per segment.
  constexpr int kShades = 64;
  double span = t_hi - t_lo;
  auto shade = [&](double t) {
    // The clamp is for the end of the range, where t equal to t_hi gives 64, one past the last
    // shade. A range without length puts everything in shade 0.
    return std::clamp(static_cast<int>((span > 0 ? (t - t_lo) / span : 0) * kShades), 0,
                      kShades - 1);
  };
  std::size_t i = 1;
  while (i < points.size()) {
    int s = shade(points[i].t);
    // A segment has the shade of its end point, and each stroke begins at the point before it, so
    // that strokes of different shades meet without a gap. Fewer than two points draw nothing.
    cairo_move_to(cr, panel.page_x(points[i - 1].x), panel.page_y(points[i - 1].y));
    // The first pass always holds, since s was taken from this very point; that is what moves the
    // outer loop on.
    while (i < points.size() && shade(points[i].t) == s) {
      cairo_line_to(cr, panel.page_x(points[i].x), panel.page_y(points[i].y));
      ++i;
    }
    Rgb c = viridis((s + 0.5) / kShades);
    set_colour(figure, c);
    cairo_stroke(cr);
  }
  unclip(figure);
}

void draw_path_ends(Figure& figure, const Panel& panel, const std::vector<PathPoint>& points) {
  // front and back must not be called on an empty vector.
  if (points.empty()) {
    return;
  }
  clip_to(figure, panel);
  const PathPoint& first = points.front();
  const PathPoint& last = points.back();
  draw_marker(figure, panel.page_x(first.x), panel.page_y(first.y), LegendItem::kStartMarker,
              ink_colour());
  // Drawn second, so it covers the start marker where a path ends where it began.
  draw_marker(figure, panel.page_x(last.x), panel.page_y(last.y), LegendItem::kEndMarker,
              ink_colour());
  unclip(figure);
}

void draw_line(Figure& figure,
               const Panel& panel,
               const std::vector<PathPoint>& points,
               Rgb colour,
               int style) {
  cairo_t* cr = figure.cr();
  clip_to(figure, panel);
  cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
  for (const PathPoint& p : points) {
    // Cairo treats a line without a current point as a move, and clip_to leaves the path empty, so
    // the first point needs no case of its own.
    cairo_line_to(cr, panel.page_x(p.x), panel.page_y(p.y));
  }
  stroke_styled(cr, colour, kLineWidth, style);
  unclip(figure);
}

}  // namespace plots
