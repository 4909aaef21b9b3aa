// `quorin plot compare`: replicate runs side by side, one metric against
// time: a line per run, or with --by the mean of each value of a tag and
// its 95% band, a colour per value. The numbers come from compare_data.h.
#pragma once

#include <string>
#include <vector>

#include "plots/chart.h"
#include "plots/compare_data.h"
#include "plots/figure.h"

namespace plots {

// bands: the groups' bands, or null for a line per run. by: the tag they
// are values of, for the legend, which goes where legend_mode says.
std::string draw_compare(Figure& figure,
                         const CompareData& data,
                         const std::vector<CompareBand>* bands,
                         const std::string& by,
                         const std::string& title,
                         LegendMode legend_mode);

}  // namespace plots
