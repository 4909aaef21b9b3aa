// The bars figure. A replay that draws nothing hands over the chart at
// every refresh; the last one not past the time asked for is kept. The plot
// asks for a refresh every 1,000 events to know the chart between the
// summary's blocks.
#include "plots/bars_plot.h"

#include <algorithm>
#include <cstdio>

#include "displays/bars.h"
#include "displays/display_data.h"
#include "displays/display_driver.h"
#include "rundata/break_line.h"
#include "tables/counts.h"

namespace plots {
namespace {

// Turns one replay of the Bars display into a printed figure. bars_plot_data runs the replay with
// a BarsSnapshot as its receiver, which overwrites one BarsData at each refresh it accepts, so the
// last accepted chart is what stays. sort_bars can then reorder those bars in place, and draw_bars
// reads them without changing them. The unit, cells or instructions, is fixed before the replay,
// because the snapshot scales each bar as it arrives.
constexpr long kRefreshEvents = 1000;

class BarsSnapshot : public displays::DisplayData {
 public:
  BarsSnapshot(BarsData& data, std::optional<double> at) : data_(data), at_(at) {}
  void bars(std::uint64_t time, std::span<const displays::BarValue> bars) override {
    double millions = rundata::instant_millions(time);
    // A refresh exactly at the time asked for still counts; later ones are passed over while the
    // replay runs on.
    if (at_ && millions > *at_) {
      return;
    }
    // Set even when the chart has no bars, so that an empty chart is not mistaken for no chart at
    // all.
    taken_ = true;
    data_.time = millions;
    data_.bars.clear();
    for (const displays::BarValue& b : bars) {
      // Ten cells of size 80 give a bar of 800 in instructions and of 10 in cells; the maximum
      // mark is scaled alike, so both fit one axis.
      double unit = data_.instructions ? b.size : 1;
      std::string label = b.label[0] != '\0' ? b.label : "---";
      data_.bars.push_back({tables::class_name(b.size, label), b.count * unit, b.max_mark * unit});
    }
  }
  bool taken() const { return taken_; }

 private:
  // Held by reference, so the BarsData must outlive the snapshot.
  BarsData& data_;
  std::optional<double> at_;  // millions; none: the end
  bool taken_ = false;        // a chart at or before at_ has come
};

}  // namespace

std::string bars_plot_data(const displays::BarsValues& values,
                           std::optional<double> at,
                           BarsData& data) {
  data = {};
  data.instructions = values.xaxis == "inst";
  BarsSnapshot snapshot(data, at);
  std::string why = displays::display_batch_error(
      displays::bars_numbers(values, snapshot, kRefreshEvents).error, values.directory);
  // An error of the replay comes first; the missing chart is reported only when the replay itself
  // went through.
  if (why.empty() && !snapshot.taken()) {
    char text[96];
    std::snprintf(text, sizeof text, "no chart at or before --time %g", at.value_or(0));
    why = text;
  }
  return why;
}

// With kCount, bars b 5, a 5 and c 9 come out as c, a, b: the name decides between equal counts.
void sort_bars(BarsData& data, BarsOrder order) {
  std::stable_sort(data.bars.begin(), data.bars.end(), [order](const auto& a, const auto& b) {
    if (order == BarsOrder::kCount && a.count != b.count) {
      return a.count > b.count;
    }
    return a.name < b.name;
  });
}

std::string bars_title(const BarsData& data, const std::string& title) {
  char when[64];
  std::snprintf(when, sizeof when, "at %.1f million instructions", data.time);
  return title.empty() ? std::string(when) : title + " " + when;
}

// Up to 12 bars the page keeps its least height, since 48 + 11 * 12 is just 180; 13 bars give 191.
double bars_page_height(std::size_t n) {
  return std::max(180.0, 48 + 11.0 * static_cast<double>(n));
}

std::string draw_bars(Figure& figure,
                      const BarsData& data,
                      const std::string& title,
                      LegendMode legend_mode) {
  Measure measure = figure_measure(figure);
  Axis count{data.instructions ? "instructions occupied" : "population (cells)", 0, 1,
             data.instructions ? "instructions" : "cells"};
  Axis rows{"", 0, 1, ""};
  for (const BarsData::Bar& b : data.bars) {
    // The marks count too, or one beyond the longest bar would be clipped. The axis starts with a
    // high end of 1, so it has a length even without bars.
    count.hi = std::max({count.hi, b.count, b.mark});
    rows.categories.push_back(b.name);
  }
  if (rows.categories.empty()) {
    rows.categories.push_back("");  // a chart without classes still has its axes
  }
  const Rgb bar = class_colour(4);
  std::vector<LegendItem> legend = {{"count", bar, LegendItem::kSwatch},
                                    {"maximum", ink_colour(), LegendItem::kMark}};
  LegendPlacement placed = place_legend(measure, figure.width(), figure.height(), title, count.name,
                                        legend, legend_mode, false, {});
  auto layout = chart_layout(measure, figure.width(), figure.height(), title, count, {rows},
                             placed.side_width, placed.below_height);
  if (!layout || (layout->panels[0].category_every > 1 && !figure.smallest_text())) {
    return kFigureTooSmall;  // smaller text first, then fewer names
  }
  const Panel& panel = layout->panels[0];
  // In a row 10 points high the bar takes 7 and the mark 9, so the mark stands out from its bar
  // and neighbouring rows stay apart.
  double row = panel.area.height / static_cast<double>(rows.categories.size());
  cairo_t* cr = figure.cr();
  clip_to(figure, panel);
  for (std::size_t i = 0; i < data.bars.size(); ++i) {
    double y = panel.row_y(i);
    double x0 = panel.page_x(0);
    cairo_set_source_rgb(cr, bar.r, bar.g, bar.b);
    cairo_rectangle(cr, x0, y - row * 0.35, panel.page_x(data.bars[i].count) - x0, row * 0.7);
    cairo_fill(cr);
    Rgb ink = ink_colour();
    cairo_set_source_rgb(cr, ink.r, ink.g, ink.b);
    cairo_set_line_width(cr, 1.2);
    double mark = panel.page_x(data.bars[i].mark);
    cairo_move_to(cr, mark, y - row * 0.45);
    cairo_line_to(cr, mark, y + row * 0.45);
    cairo_stroke(cr);
  }
  // The clip must end before the frame and the legend are drawn, as tick labels and legend lie
  // outside the panel.
  unclip(figure);
  draw_chart_frame(figure, *layout);
  draw_legend(figure, placed.below_height > 0 ? layout->below : layout->side, placed.items);
  return {};
}

}  // namespace plots
