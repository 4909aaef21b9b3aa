// One writer per display; each display calls only its own member.
#include "tables/display_tables.h"

#include "tables/counts.h"

namespace tables {

std::unique_ptr<DisplayTable> DisplayTable::for_bars(std::FILE* out, Format format) {
  Shape shape{{"time", "class", "size", "label", "count", "max_mark"}, 1, "refreshes", "bars"};
  return std::unique_ptr<DisplayTable>(
      new DisplayTable(out, format, std::move(shape), nlohmann::json::object()));
}

std::unique_ptr<DisplayTable> DisplayTable::for_trace(std::FILE* out,
                                                      Format format,
                                                      const std::string& x_class,
                                                      const std::string& y_class) {
  Shape shape{{"time", "x_count", "y_count"}, 0, "", "points"};
  return std::unique_ptr<DisplayTable>(
      new DisplayTable(out, format, std::move(shape), {{"x", x_class}, {"y", y_class}}));
}

std::unique_ptr<DisplayTable> DisplayTable::for_diversity(std::FILE* out,
                                                          Format format,
                                                          const std::string& x_var,
                                                          const std::string& y_var) {
  bool same = x_var == y_var;
  Shape shape{{"time", same ? "x_" + x_var : x_var, same ? "y_" + y_var : y_var}, 0, "", "records"};
  return std::unique_ptr<DisplayTable>(
      new DisplayTable(out, format, std::move(shape), {{"x", x_var}, {"y", y_var}}));
}

void DisplayTable::bars(std::uint64_t time, std::span<const displays::BarValue> bars) {
  w_.group({time});
  for (const displays::BarValue& b : bars) {
    const std::string name = class_name(b.size, *b.label != '\0' ? b.label : "---");
    w_.row({name, b.size, b.label, b.count, b.max_mark});
  }
}

void DisplayTable::trace_point(std::uint64_t time, std::int32_t x_count, std::int32_t y_count) {
  w_.row({time, x_count, y_count});
}

void DisplayTable::diversity_point(double time, double x, double y) {
  w_.row({time, x, y});
}

}  // namespace tables
