// Chart layout and frame. Tick counts follow the room: on x as many labels
// as fit side by side with a label's width between them, on y one every
// three text heights, two to eight intervals either way.
#include "plots/chart.h"

#include <algorithm>
#include <cmath>

namespace plots {
namespace {

constexpr double kPanelGap = 8;     // between two stacked panels
constexpr double kSwatch = 8;       // legend swatch and colour bar width
constexpr double kLineWidth = 0.8;  // data lines

int fitting_intervals(double room, double per_interval) {
  if (per_interval <= 0) {
    return 8;
  }
  return std::clamp(static_cast<int>(room / per_interval), 2, 8);
}

double widest_label(const Measure& measure, const Ticks& t) {
  double w = 0;
  for (double v : t.values) {
    w = std::max(w, measure(tick_label(v, t.step), kTextPoints).width);
  }
  return w;
}

// The axis' name, or its short name when the name is longer than the axis.
std::string fitting_name(const Measure& measure, const Axis& axis, double length) {
  if (!axis.short_name.empty() && measure(axis.name, kTextPoints).width > length) {
    return axis.short_name;
  }
  return axis.name;
}

void set_colour(Figure& figure, Rgb c) {
  cairo_set_source_rgb(figure.cr(), c.r, c.g, c.b);
}

}  // namespace

double Panel::page_x(double v) const {
  double span = x.hi - x.lo;
  return area.x + (span != 0 ? (v - x.lo) / span : 0) * area.width;
}

double Panel::row_y(std::size_t i) const {
  return page_y(static_cast<double>(categories.size() - i) - 0.5);
}

double Panel::page_y(double v) const {
  double span = y.hi - y.lo;
  return area.y + area.height - (span != 0 ? (v - y.lo) / span : 0) * area.height;
}

// Ticks of an axis; an exact one keeps the data's ends and the ticks between.
Ticks axis_ticks(const Axis& axis, int at_most) {
  Ticks t = nice_ticks(axis.lo, axis.hi, at_most);
  if (axis.exact && axis.lo < axis.hi) {
    double eps = t.step * 1e-9;
    std::erase_if(t.values, [&](double v) { return v < axis.lo - eps || v > axis.hi + eps; });
    t.lo = axis.lo;
    t.hi = axis.hi;
  }
  return t;
}

std::optional<ChartLayout> chart_layout(const Measure& measure,
                                        double width,
                                        double height,
                                        const std::string& title,
                                        const Axis& x,
                                        const std::vector<Axis>& ys,
                                        double side_width) {
  ChartLayout layout;
  layout.title = title;
  layout.x_name = x.name;
  double line = measure("0", kTextPoints).height;
  double top = kPad + (title.empty() ? 0 : measure(title, kTitlePoints).height + kPad);
  layout.title_y = kPad;
  double bottom = height - top - chart_side_height(measure, height, title, x.name);
  std::size_t n = std::max<std::size_t>(ys.size(), 1);
  double panel_height =
      (height - top - bottom - kPanelGap * static_cast<double>(n - 1)) / static_cast<double>(n);

  double left_labels = 0;
  for (std::size_t i = 0; i < ys.size(); ++i) {
    Panel p;
    p.y_name = fitting_name(measure, ys[i], panel_height);
    if (!ys[i].categories.empty()) {
      p.categories = ys[i].categories;
      p.y = Ticks{0, static_cast<double>(p.categories.size()), 1, {}};
      for (const std::string& name : p.categories) {
        left_labels = std::max(left_labels, measure(name, kTextPoints).width);
      }
    } else {
      p.y = axis_ticks(ys[i], fitting_intervals(panel_height, 3 * line));
      left_labels = std::max(left_labels, widest_label(measure, p.y));
    }
    layout.panels.push_back(p);
  }
  double left = kPad + line + kPad + left_labels + kPad + kTickLength;
  // The last x label is centred on the right edge and may reach past it.
  Ticks x_guess = axis_ticks(x, 6);
  double half_label = widest_label(measure, x_guess) / 2;
  double right = std::max(half_label, kPad) + (side_width > 0 ? side_width + 2 * kPad : kPad);
  double area_width = width - left - right;
  if (area_width < 20 || panel_height < 20) {
    return std::nullopt;
  }
  Ticks x_ticks = axis_ticks(x, fitting_intervals(area_width, 2 * widest_label(measure, x_guess)));
  double y = top;
  layout.x_name = fitting_name(measure, x, area_width);
  for (Panel& p : layout.panels) {
    p.area = {left, y, area_width, panel_height};
    p.x = x_ticks;
    y += panel_height + kPanelGap;
  }
  layout.side = {width - side_width - kPad, top, side_width, height - top - bottom};
  return layout;
}

Measure figure_measure(const Figure& figure) {
  return [&figure](const std::string& text, double points) { return figure.measure(text, points); };
}

void draw_chart_frame(Figure& figure, const ChartLayout& layout) {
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
    for (double v : p.y.values) {
      double py = p.page_y(v);
      cairo_move_to(cr, a.x - kTickLength, py);
      cairo_line_to(cr, a.x, py);
      cairo_stroke(cr);
      figure.text(a.x - kTickLength - kPad, py, tick_label(v, p.y.step), kTextPoints, {1, 0.5});
    }
    for (std::size_t row = 0; row < p.categories.size(); ++row) {
      double py = p.row_y(row);
      cairo_move_to(cr, a.x - kTickLength, py);
      cairo_line_to(cr, a.x, py);
      cairo_stroke(cr);
      figure.text(a.x - kTickLength - kPad, py, p.categories[row], kTextPoints, {1, 0.5});
    }
    for (double v : p.x.values) {
      double px = p.page_x(v);
      cairo_move_to(cr, px, a.y + a.height);
      cairo_line_to(cr, px, a.y + a.height + kTickLength);
      cairo_stroke(cr);
      if (last) {
        figure.text(px, a.y + a.height + kTickLength + kPad, tick_label(v, p.x.step), kTextPoints,
                    {0.5, 0});
      }
    }
    if (!p.y_name.empty()) {
      figure.text(kPad, a.y + a.height / 2, p.y_name, kTextPoints, {0.5, 0, true});
    }
    if (last && !layout.x_name.empty()) {
      double line = figure.measure("0", kTextPoints).height;
      figure.text(a.x + a.width / 2, a.y + a.height + kTickLength + 2 * kPad + line, layout.x_name,
                  kTextPoints, {0.5, 0});
    }
  }
}

void clip_to(Figure& figure, const Panel& panel) {
  cairo_save(figure.cr());
  cairo_rectangle(figure.cr(), panel.area.x, panel.area.y, panel.area.width, panel.area.height);
  cairo_clip(figure.cr());
}

void unclip(Figure& figure) {
  cairo_restore(figure.cr());
}

int legend_rows(double line, double height) {
  return std::max(1, static_cast<int>(height / line));
}

double legend_width(const Measure& measure, const std::vector<LegendItem>& items, double height) {
  if (items.empty()) {
    return 0;
  }
  double w = 0;
  for (const LegendItem& item : items) {
    w = std::max(w, measure(item.label, kTextPoints).width);
  }
  int rows = legend_rows(measure("0", kTextPoints).height, height);
  int columns = (static_cast<int>(items.size()) + rows - 1) / rows;
  return columns * (kSwatch + kPad + w) + (columns - 1) * 2 * kPad;
}

void draw_legend(Figure& figure, const Rect& side, const std::vector<LegendItem>& items) {
  cairo_t* cr = figure.cr();
  Measure measure = figure_measure(figure);
  double line = measure("0", kTextPoints).height;
  int rows = legend_rows(line, side.height);
  double column_width = (legend_width(measure, items, side.height) + 2 * kPad) /
                        ((static_cast<int>(items.size()) + rows - 1) / rows);
  for (std::size_t i = 0; i < items.size(); ++i) {
    const LegendItem& item = items[i];
    double x = side.x + static_cast<double>(static_cast<int>(i) / rows) * column_width;
    double y = side.y + static_cast<double>(static_cast<int>(i) % rows) * line;
    double mid = y + line / 2;
    switch (item.kind) {
      case LegendItem::kSwatch:
        set_colour(figure, item.colour);
        cairo_rectangle(cr, x, mid - kSwatch / 2 + 0.5, kSwatch, kSwatch - 1);
        cairo_fill(cr);
        break;
      case LegendItem::kLine:
        set_colour(figure, item.colour);
        cairo_set_line_width(cr, 1.5);
        cairo_move_to(cr, x, mid);
        cairo_line_to(cr, x + kSwatch, mid);
        cairo_stroke(cr);
        break;
      case LegendItem::kStartMarker:
      case LegendItem::kEndMarker:
        draw_marker(figure, x + kSwatch / 2, mid, item.kind, item.colour);
        break;
      case LegendItem::kMark:
        set_colour(figure, item.colour);
        cairo_set_line_width(cr, 1.2);
        cairo_move_to(cr, x + kSwatch / 2, mid - kSwatch / 2);
        cairo_line_to(cr, x + kSwatch / 2, mid + kSwatch / 2);
        cairo_stroke(cr);
        break;
    }
    figure.text(x + kSwatch + kPad, y, item.label, kTextPoints, {0, 0});
  }
}

double chart_side_height(const Measure& measure,
                         double height,
                         const std::string& title,
                         const std::string& x_name) {
  double line = measure("0", kTextPoints).height;
  double top = kPad + (title.empty() ? 0 : measure(title, kTitlePoints).height + kPad);
  double bottom = kTickLength + kPad + line + (x_name.empty() ? 0 : line + kPad) + kPad;
  return height - top - bottom;
}

double colour_bar_width(const Measure& measure, double lo, double hi, const std::string& name) {
  Ticks t = nice_ticks(lo, hi, 5);
  return kSwatch + kTickLength + kPad + widest_label(measure, t) + kPad +
         measure(name, kTextPoints).height;
}

void draw_colour_bar(Figure& figure,
                     const Rect& side,
                     double lo,
                     double hi,
                     const std::string& name,
                     double top) {
  cairo_t* cr = figure.cr();
  double line = figure.measure("0", kTextPoints).height;
  // Room above and below for the half labels of the end ticks.
  Rect bar{side.x, side.y + line / 2, kSwatch, side.height - line};
  cairo_pattern_t* gradient = cairo_pattern_create_linear(0, bar.y + bar.height, 0, bar.y);
  for (int i = 0; i <= 16; ++i) {
    Rgb c = viridis(i / 16.0 * top);
    cairo_pattern_add_color_stop_rgb(gradient, i / 16.0, c.r, c.g, c.b);
  }
  cairo_rectangle(cr, bar.x, bar.y, bar.width, bar.height);
  cairo_set_source(cr, gradient);
  cairo_fill(cr);
  cairo_pattern_destroy(gradient);
  set_colour(figure, ink_colour());
  cairo_set_line_width(cr, 0.6);
  double span = hi - lo;
  Ticks ticks = nice_ticks(lo, hi, 5);
  for (double v : ticks.values) {
    if (v < lo - 1e-9 * std::fabs(span) || v > hi + 1e-9 * std::fabs(span)) {
      continue;  // the bar spans the data, not the rounded-out ends
    }
    double y = bar.y + bar.height - (span != 0 ? (v - lo) / span : 0) * bar.height;
    cairo_move_to(cr, bar.x + bar.width, y);
    cairo_line_to(cr, bar.x + bar.width + kTickLength, y);
    cairo_stroke(cr);
    std::string label = tick_label(v, ticks.step);
    figure.text(bar.x + bar.width + kTickLength + kPad, y, label, kTextPoints, {0, 0.5});
  }
  figure.text(side.x + side.width, bar.y + bar.height / 2, name, kTextPoints, {0.5, 1, true});
}

void draw_marker(Figure& figure, double x, double y, LegendItem::Kind kind, Rgb colour) {
  cairo_t* cr = figure.cr();
  set_colour(figure, colour);
  cairo_set_line_width(cr, 1);
  if (kind == LegendItem::kStartMarker) {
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
    return std::clamp(static_cast<int>((span > 0 ? (t - t_lo) / span : 0) * kShades), 0,
                      kShades - 1);
  };
  std::size_t i = 1;
  while (i < points.size()) {
    int s = shade(points[i].t);
    cairo_move_to(cr, panel.page_x(points[i - 1].x), panel.page_y(points[i - 1].y));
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
  if (points.empty()) {
    return;
  }
  clip_to(figure, panel);
  const PathPoint& first = points.front();
  const PathPoint& last = points.back();
  draw_marker(figure, panel.page_x(first.x), panel.page_y(first.y), LegendItem::kStartMarker,
              ink_colour());
  draw_marker(figure, panel.page_x(last.x), panel.page_y(last.y), LegendItem::kEndMarker,
              ink_colour());
  unclip(figure);
}

void draw_line(Figure& figure,
               const Panel& panel,
               const std::vector<PathPoint>& points,
               Rgb colour) {
  cairo_t* cr = figure.cr();
  clip_to(figure, panel);
  cairo_set_line_width(cr, kLineWidth);
  cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
  for (const PathPoint& p : points) {
    cairo_line_to(cr, panel.page_x(p.x), panel.page_y(p.y));
  }
  set_colour(figure, colour);
  cairo_stroke(cr);
  unclip(figure);
}

}  // namespace plots
