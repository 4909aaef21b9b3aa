// The frame every figure shares: the title line (when there is one), one or
// more panels stacked over a common x axis (ticks and names on the axes),
// room on the right for a legend or a colour bar and below for a legend in
// columns. chart_layout places everything from the text it must hold,
// measured through a function so that the layout is tested without a page;
// place_legend chooses where the legend goes; the draw_* functions then
// paint it. Start at chart_layout.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "plots/figure.h"
#include "plots/ticks.h"

namespace plots {

using Measure = std::function<TextExtent(const std::string& text, double points)>;

// A variable on an axis: its name and the range of its data.
struct Axis {
  std::string name;
  double lo = 0;
  double hi = 1;
  std::string short_name = {};  // shown instead when name is longer than the axis; may be empty
  bool exact = false;           // the axis ends where the data does (time), not padded past it
  bool log = false;             // a logarithmic axis of positive data
  std::vector<std::string> categories =
      {};  // y only: a row per name, top first, instead of numbers
};

struct Rect {
  double x = 0;  // left
  double y = 0;  // top
  double width = 0;
  double height = 0;
};

// One plot area and the ticks of its two axes, whose ends are its edges.
struct Panel {
  Rect area;
  Ticks x;
  Ticks y;
  std::string y_name;
  std::vector<std::string> categories;  // the rows of a y axis of names, top first
  std::vector<bool> x_labels;           // [tick] whether its label is written
  std::vector<bool> y_labels;
  int category_every = 1;  // every how many rows a name is written, from the top
  double page_x(double v) const;
  // The centre of row i of a y axis of names.
  double row_y(std::size_t i) const;
  double page_y(double v) const;
};

struct ChartLayout {
  std::string title;
  double title_y = 0;  // top of the title line
  std::string x_name;
  std::vector<Panel> panels;  // top to bottom; the last carries the x labels
  Rect side;                  // room right of the panels (width 0 when none asked)
  Rect below;                 // room under the x axis' name (height 0 when none asked)
};

// Lengths of the frame, in points: a tick, and the pad between texts at a
// line of text 10 points high (about 8.6-point text), in proportion to the
// line at other sizes (pad_of).
inline constexpr double kTickLength = 3;
inline constexpr double kPad = 3;

// Lays out a page of width x height points: the title, a panel per y axis
// sharing x, a side column of side_width and a band below of below_height.
// Tick labels that would run into each other are written on every other
// tick, or every third... Nothing when the page is too small for the labels
// to leave a plot area.
std::optional<ChartLayout> chart_layout(const Measure& measure,
                                        double width,
                                        double height,
                                        const std::string& title,
                                        const Axis& x,
                                        const std::vector<Axis>& ys,
                                        double side_width,
                                        double below_height = 0);

// The ticks of an axis (see plots/ticks.h).
Ticks axis_ticks(const Axis& axis);

// Which ticks of an axis `length` long are labelled when a label needs
// `need` along it: all where they fit, else those at every other step (or
// every third...) from 0, else the two ends, else the first alone.
std::vector<bool> tick_labels(const Ticks& ticks, double length, double need);

// The pad between texts for the line of text the measure gives.
double pad_of(const Measure& measure);

// A figure's measure function.
Measure figure_measure(const Figure& figure);

// Title, axis lines, ticks, tick labels and axis names.
void draw_chart_frame(Figure& figure, const ChartLayout& layout);
// Limits drawing to the panel's area until the matching unclip.
void clip_to(Figure& figure, const Panel& panel);
void unclip(Figure& figure);

// An entry of a legend: a filled swatch, a line, or a marker (see draw_marker),
// in a class's style (plots/class_strokes.h); or a text alone.
struct LegendItem {
  std::string label;
  Rgb colour;
  enum Kind { kSwatch, kLine, kStartMarker, kEndMarker, kMark, kText } kind = kSwatch;
  int style = 0;
};
// The width of a legend whose column may be `height` high: items that do
// not fit under each other go on in further columns.
double legend_width(const Measure& measure,
                    const std::vector<LegendItem>& items,
                    double height = 1e9);
// The height of a legend in columns across `width`.
double legend_height_below(const Measure& measure,
                           const std::vector<LegendItem>& items,
                           double width);
// Draws the items in columns down the box, as many rows as its height holds.
void draw_legend(Figure& figure, const Rect& box, const std::vector<LegendItem>& items);

// Where a legend goes: --legend none, right, below, or by itself (right
// unless it would take more than a third of the page's width).
enum class LegendMode { kAuto, kNone, kRight, kBelow };

// A legend placed: the items kept and the room they take.
struct LegendPlacement {
  std::vector<LegendItem> items;  // empty with kNone
  double side_width = 0;          // right of the panels
  double below_height = 0;        // under the x axis' name
  bool named_enough = true;       // a cut legend still names 3 items (or all there are)
};

// The legend's share of the page's width past which it goes below.
inline constexpr double kLegendShare = 1.0 / 3;

// Places items on a page of width x height with the chart's title and x
// name. With `cut`, a legend that would take more than a column on the
// right (or below more than `rows` rows, by default those of a quarter of
// the page's height) keeps the items that fit, the last replaced by
// more(n), n the items left out.
LegendPlacement place_legend(const Measure& measure,
                             double width,
                             double height,
                             const std::string& title,
                             const std::string& x_name,
                             const std::vector<LegendItem>& items,
                             LegendMode mode,
                             bool cut,
                             const std::function<std::string(std::size_t)>& more,
                             std::size_t rows = 0);

// A chart and its legend: the legend placed, then the chart laid out in
// the room it leaves; a cut legend below gives up rows until the chart
// fits. No layout when it does not fit even so.
struct LegendChart {
  LegendPlacement legend;
  std::optional<ChartLayout> layout;
};
LegendChart legend_chart(const Measure& measure,
                         double width,
                         double height,
                         const std::string& title,
                         const Axis& x,
                         const std::vector<Axis>& ys,
                         const std::vector<LegendItem>& items,
                         LegendMode mode,
                         bool cut,
                         const std::function<std::string(std::size_t)>& more);
// The room a chart leaves above and below its side column on a page of that
// height, for sizing a legend before the layout is made.
double chart_side_height(const Measure& measure,
                         double height,
                         const std::string& title,
                         const std::string& x_name);

// A vertical viridis bar from lo (bottom) to hi (top) with ticks and name;
// hi takes viridis(top), for a map that stops short of the yellow that
// thin lines lose on white.
double colour_bar_width(const Measure& measure, double lo, double hi, const std::string& name);
void draw_colour_bar(Figure& figure,
                     const Rect& side,
                     double lo,
                     double hi,
                     const std::string& name,
                     double top = 1);

// The start (an open circle) and end (a filled square) of a path.
void draw_marker(Figure& figure, double x, double y, LegendItem::Kind kind, Rgb colour);

// A path through points coloured by their times, from viridis(0) at t_lo to
// viridis(1) at t_hi, clipped to the panel.
struct PathPoint {
  double x = 0;
  double y = 0;
  double t = 0;
};
void draw_time_path(Figure& figure,
                    const Panel& panel,
                    const std::vector<PathPoint>& points,
                    double t_lo,
                    double t_hi);
// The start and end markers of a path (its first and last points).
void draw_path_ends(Figure& figure, const Panel& panel, const std::vector<PathPoint>& points);
// A path through the points (t unused) in one colour, dashed as a class's
// style is (plots/class_strokes.h), clipped to the panel.
void draw_line(Figure& figure,
               const Panel& panel,
               const std::vector<PathPoint>& points,
               Rgb colour,
               int style = 0);

}  // namespace plots
