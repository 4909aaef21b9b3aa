// The numbers of `quorin plot compare`: one metric through time for each of
// many runs, read from their tables (as merged or one per run, with the tags
// as columns) or from their run directories, and the mean and 95% band of
// the runs of each value of a tag. No drawing here, so the statistics are
// tested on their own. Start at compare_plot_data.
#pragma once

#include <optional>
#include <string>
#include <vector>

namespace plots {

// What is compared: a class's count, a diversity variable, the creatures
// alive or Faith's phylogenetic diversity.
struct CompareMetric {
  enum class Kind { kAbundance, kDiversity, kLiving, kPd };
  Kind kind = Kind::kLiving;
  std::string name;  // the class or variable of abundance: and diversity:
};
// "abundance:0080aaa", "diversity:GenoDiv", "living" or "pd"; nothing for
// any other text.
std::optional<CompareMetric> compare_metric_named(const std::string& text);

struct CompareValues {
  std::vector<std::string> sources;  // tables (.tsv, .csv, .json) or run directories
  CompareMetric metric;
  std::string by;  // the tag whose values are compared; empty: a line per run
  long every = 1;  // window of a run directory's replay, millions of instructions
};

// One run's series, in time order.
struct CompareRun {
  std::string name;            // its run tag, or the source it came from
  std::string group;           // its value of the --by tag
  std::vector<double> times;   // millions of instructions
  std::vector<double> values;  // the metric
  bool has_class = false;      // abundance: the class is in some row of the run
};

struct CompareData {
  std::string y_name;            // the metric with its unit, for the axis
  std::vector<CompareRun> runs;  // in the order the sources give them
};

// Reads every source. Empty on success, else the message naming the source
// or run refused (a table without the columns the metric needs, a run
// without the class compared, a tag --by names that is not a column).
std::string compare_plot_data(const CompareValues& values, CompareData& data);

// The runs of one value of the --by tag on the times every run has.
struct CompareBand {
  std::string group;
  int runs = 0;
  std::vector<double> times;
  std::vector<double> mean;
  std::vector<double> lo;  // mean less the half-width of the 95% interval of the mean
  std::vector<double> hi;
};

// The bands of the groups, in the order they first appear. The times are
// those of any run within the span every run covers, each run's value
// taken between its own points where it has none there. note: what the
// figure leaves out when the runs start or end at different times ("the
// runs' windows differ: the bands cover 0 to 120 million, the times all
// runs have"), or empty.
std::vector<CompareBand> compare_bands(const CompareData& data, std::string& note);

// Student's t at 97.5% for n - 1 degrees of freedom (1.96 past 30); 0 for
// n below 2.
double student_t975(int n);

}  // namespace plots
