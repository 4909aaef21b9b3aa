// The numbers of the abundance figure as a table (`plot abundance --data`):
// one row per point and class drawn, the classes shown on their own and the
// rest as "other", so that what the figure draws can be checked or drawn
// again elsewhere.
#pragma once

#include <cstdio>

#include "plots/abundance_plot.h"
#include "tables/table_writer.h"

namespace plots {

// time (instructions), time_millions, taxon, population; the points in
// time order, the classes of each in the legend's order, "other" last.
void write_abundance_table(std::FILE* out, tables::Format format, const AbundanceData& data);

}  // namespace plots
