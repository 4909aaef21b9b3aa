// `quorin plot bars`: the size distribution as the Bars display shows it at
// the end of its replay, or at the last refresh at or before --time: a
// horizontal bar per class with its name, the count (or instructions) axis,
// and each bar's maximum mark. The numbers are those the display hands out
// as it draws. Start at bars_plot_data.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "displays/bars.h"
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

// Runs the Bars replay headless on values that passed bars_check. `at`
// (millions) picks the chart of the last refresh at or before it; the
// refreshes come every 1,000 events. Empty on success, else the display's
// message.
std::string bars_plot_data(const displays::BarsValues& values,
                           std::optional<double> at,
                           BarsData& data);

// The page height in points that holds n bars at the default width.
double bars_page_height(std::size_t n);

std::string draw_bars(Figure& figure, const BarsData& data, const std::string& title);

}  // namespace plots
