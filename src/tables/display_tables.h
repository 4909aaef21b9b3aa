// The numbers behind the pictures of Bars, Trace and Diversity as tables:
// a DisplayData that writes each bar, point or record as the display draws
// it. Bars rows are grouped by refresh; JSON names the classes or variables
// plotted before the rows.
#pragma once

#include <cstdio>
#include <memory>
#include <string>

#include "displays/display_data.h"
#include "tables/table_writer.h"

namespace tables {

class DisplayTable : public displays::DisplayData {
 public:
  // time, class, size, label, count, max_mark; JSON: {"refreshes": [{"time",
  // "bars": [...]}]}.
  static std::unique_ptr<DisplayTable> for_bars(std::FILE* out, Format format);
  // time, x_count, y_count; JSON names the classes: {"x", "y", "points"}.
  static std::unique_ptr<DisplayTable> for_trace(std::FILE* out,
                                                 Format format,
                                                 const std::string& x_class,
                                                 const std::string& y_class);
  // time and the two variables under their names (x_ and y_ before them when
  // they are the same); JSON: {"x", "y", "records"}.
  static std::unique_ptr<DisplayTable> for_diversity(std::FILE* out,
                                                     Format format,
                                                     const std::string& x_var,
                                                     const std::string& y_var);

  void bars(std::uint64_t time, std::span<const displays::BarValue> bars) override;
  void trace_point(std::uint64_t time, std::int32_t x_count, std::int32_t y_count) override;
  void diversity_point(double time, double x, double y) override;
  // Ends the table; once, after the display ran.
  void finish() { w_.finish(); }

 private:
  DisplayTable(std::FILE* out, Format format, Shape shape, const nlohmann::json& head)
      : w_(out, format, std::move(shape), head) {}

  TableWriter w_;  // the rows
};

}  // namespace tables
