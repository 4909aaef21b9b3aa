// The report page of a gathered run: its sections, figures drawn as inline
// SVG by the figure engine, and tables. Start at report_page.
#pragma once

#include <string>

#include "report/report_data.h"

namespace report {

// How many genotypes the table lists by their peak, besides every
// genotype of the genebank.
inline constexpr std::size_t kTopGenotypes = 30;

// The whole page; version names the quorin that made it.
std::string report_page(const ReportValues& values,
                        const ReportData& data,
                        const std::string& version);

}  // namespace report
