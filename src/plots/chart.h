// The frame every figure shares: the title line, one or more panels stacked
// over a common x axis (ticks and names on the axes), and room on the right
// for a legend or a colour bar. chart_layout places everything from the text
// it must hold, measured through a function so that the layout is tested
// without a page; the draw_* functions then paint it. Start at chart_layout.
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
  bool exact = false;           // the axis ends where the data does (time), not at a whole step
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
};

// Lengths of the frame, in points.
inline constexpr double kTickLength = 3;
inline constexpr double kPad = 3;

// Lays out a page of width x height points: the title, a panel per y axis
// sharing x, and a side column of side_width. Nothing when the page is too
// small for the labels to leave a plot area.
std::optional<ChartLayout> chart_layout(const Measure& measure,
                                        double width,
                                        double height,
                                        const std::string& title,
                                        const Axis& x,
                                        const std::vector<Axis>& ys,
                                        double side_width);

// A figure's measure function.
Measure figure_measure(const Figure& figure);

// Title, axis lines, ticks, tick labels and axis names.
void draw_chart_frame(Figure& figure, const ChartLayout& layout);
// Limits drawing to the panel's area until the matching unclip.
void clip_to(Figure& figure, const Panel& panel);
void unclip(Figure& figure);

// An entry of a legend: a filled swatch, a line, or a marker (see draw_marker).
struct LegendItem {
  std::string label;
  Rgb colour;
  enum Kind { kSwatch, kLine, kStartMarker, kEndMarker, kMark } kind = kSwatch;
};
// The width of a legend whose column may be `height` high: items that do
// not fit under each other go on in further columns.
double legend_width(const Measure& measure,
                    const std::vector<LegendItem>& items,
                    double height = 1e9);
void draw_legend(Figure& figure, const Rect& side, const std::vector<LegendItem>& items);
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
// A path through the points (t unused) in one colour, clipped to the panel.
void draw_line(Figure& figure,
               const Panel& panel,
               const std::vector<PathPoint>& points,
               Rgb colour);

}  // namespace plots
