// One writer per display; each display calls only its own member.
#include "tables/display_tables.h"

#include "tables/counts.h"

namespace tables {

// The first two columns are the group keys that bars() sets at each refresh; the other five are
// its row.
std::unique_ptr<DisplayTable> DisplayTable::for_bars(std::FILE* out, Format format) {
  Shape shape{{"refresh", "time", "taxon", "genome_size", "label", "count_now", "max_mark"}, 2};
  return std::unique_ptr<DisplayTable>(new DisplayTable(out, format, std::move(shape)));
}

std::unique_ptr<DisplayTable> DisplayTable::for_trace(std::FILE* out,
                                                      Format format,
                                                      const std::string& x_class,
                                                      const std::string& y_class) {
  Shape shape{{"x_taxon", "y_taxon", "time", "x_count", "y_count"}, 2};
  auto table = std::unique_ptr<DisplayTable>(new DisplayTable(out, format, std::move(shape)));
  // The two classes stay the same for the whole display, so the group is set once here and
  // trace_point writes only the remaining three columns.
  table->w_.group({x_class, y_class});
  return table;
}

std::unique_ptr<DisplayTable> DisplayTable::for_diversity(std::FILE* out,
                                                          Format format,
                                                          const std::string& x_var,
                                                          const std::string& y_var) {
  // Time is the time column; a variable asked for twice is one column.
  Shape shape{{"time"}, 0};
  // Comparing with the last column is enough to catch a repeat, as at most one variable has been
  // added before. "Time" and "Fitness" give time, Fitness; "Fitness" twice gives the same two
  // columns.
  for (const std::string& var : {x_var, y_var}) {
    if (var != "Time" && shape.columns.back() != var) {
      shape.columns.push_back(var);
    }
  }
  auto table = std::unique_ptr<DisplayTable>(new DisplayTable(out, format, std::move(shape)));
  // These flags have to agree with the columns built above, since diversity_point picks its values
  // by them. For a variable asked for twice the x flag alone is set.
  table->x_column_ = x_var != "Time";
  table->y_column_ = y_var != "Time" && y_var != x_var;
  return table;
}

void DisplayTable::bars(std::uint64_t time, std::span<const displays::BarValue> bars) {
  // The number goes up even when there are no bars, so refreshes count from 1 without depending on
  // their rows.
  w_.group({++refreshes_, time});
  for (const displays::BarValue& b : bars) {
    const std::string name = class_name(b.size, *b.label != '\0' ? b.label : "---");
    w_.row({name, b.size, b.label, b.count, b.max_mark});
  }
}

void DisplayTable::trace_point(std::uint64_t time, std::int32_t x_count, std::int32_t y_count) {
  w_.row({time, x_count, y_count});
}

// Writes as many values as for_diversity made columns: both, the one that is not time, or time
// alone when both variables are "Time".
void DisplayTable::diversity_point(double time, double x, double y) {
  if (x_column_ && y_column_) {
    w_.row({time, x, y});
  } else if (x_column_ || y_column_) {
    w_.row({time, x_column_ ? x : y});
  } else {
    w_.row({time});
  }
}

}  // namespace tables
