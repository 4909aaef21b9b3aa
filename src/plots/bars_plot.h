// `quorin plot bars`: the size distribution as the Bars display shows it at
// the end of its replay, or at the last refresh at or before --time: a
// horizontal bar per class with its name, the count (or instructions) axis,
// and each bar's maximum mark, the highest bar first (or by name). The
// numbers are those the display hands out as it draws. Start at
// bars_plot_data.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "displays/bars.h"
#include "plots/chart.h"
#include "plots/plot_output.h"

namespace plots {

struct BarsData {
  double time = 0;  // millions of instructions: when the chart stood so
  struct Bar {
    std::string name;  // "0080aaa", "0080---"
    double count = 0;  // the bar: count, or instructions (count x size)
    double mark = 0;   // the maximum mark, in the same unit
  };
  std::vector<Bar> bars;  // the chart's order, top first
  bool instructions = false;
};

// The order of the bars, top first: the highest first (by name among
// equals), or by name, the order of sizes and labels.
enum class BarsOrder { kCount, kName };
void sort_bars(BarsData& data, BarsOrder order);

// The title line: the time of the chart after the title asked for, "at 21.3
// million instructions".
std::string bars_title(const BarsData& data, const std::string& title);

// Runs the Bars replay headless on values that passed bars_check. `at`
// (millions) picks the chart of the last refresh at or before it; the
// refreshes come every 1,000 events. Empty on success, else the display's
// message.
std::string bars_plot_data(const displays::BarsValues& values,
                           std::optional<double> at,
                           BarsData& data);

// The page height in points that holds n bars at the default width.
double bars_page_height(std::size_t n);

// Where the rows leave no room for every name, only every other one (or
// every third...) is written, once the text is at its smallest.
std::string draw_bars(Figure& figure,
                      const BarsData& data,
                      const std::string& title,
                      LegendMode legend = LegendMode::kAuto);

}  // namespace plots
