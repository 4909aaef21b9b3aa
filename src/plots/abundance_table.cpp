// The figure's times are kept in millions; the table gives them in
// instructions too, rounded back to the whole instructions they were.
#include "plots/abundance_table.h"

#include <cmath>
#include <cstdint>

namespace plots {

void write_abundance_table(std::FILE* out, tables::Format format, const AbundanceData& data) {
  tables::TableWriter w(out, format, {{"time", "time_millions", "taxon", "population"}, 2});
  for (std::size_t t = 0; t < data.times.size(); ++t) {
    w.group({static_cast<std::int64_t>(std::llround(data.times[t] * 1e6)), data.times[t]});
    for (std::size_t k = 0; k < data.names.size(); ++k) {
      w.row({data.names[k], data.counts[k][t]});
    }
    w.row({"other", data.other[t]});
  }
  w.finish();
}

}  // namespace plots
