// The numbers behind the pictures of Bars, Trace and Diversity as tables:
// a DisplayData that writes each bar, point or record as the display draws
// it, every row whole (the refresh a bar belongs to, the classes a point is
// of), so that each table reads as it stands.
#pragma once

#include <cstdio>
#include <memory>
#include <string>

#include "displays/display_data.h"
#include "tables/table_writer.h"

namespace tables {

class DisplayTable : public displays::DisplayData {
 public:
  // refresh, time, taxon, genome_size, label, count_now, max_mark.
  static std::unique_ptr<DisplayTable> for_bars(std::FILE* out, Format format);
  // x_taxon, y_taxon, time, x_count, y_count.
  static std::unique_ptr<DisplayTable> for_trace(std::FILE* out,
                                                 Format format,
                                                 const std::string& x_class,
                                                 const std::string& y_class);
  // time and the variables under their names: Time is the time column, and
  // a variable asked for as both x and y is one column.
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
  DisplayTable(std::FILE* out, Format format, Shape shape) : w_(out, format, std::move(shape)) {}

  TableWriter w_;          // the rows
  int refreshes_ = 0;      // Bars: the refreshes written
  bool x_column_ = false;  // Diversity: the x and y variables have columns of their own
  bool y_column_ = false;
};

}  // namespace tables
