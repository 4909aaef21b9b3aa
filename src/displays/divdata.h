// The Diversity display's state and the eight variables a plot can use.
// The series and the range file are read by rundata/diversity_series.h,
// into the record that diversity holds.
#pragma once

#include <string>

#include "rundata/diversity_series.h"

namespace displays {

// The Diversity form's values and, as its base, the record the plot has
// reached (si, ge, div_time); live for the program run.
struct DiversityState : rundata::DivRecord {
  int first = 1;                                   // the command's first use is still to come
  std::string x_var = "Time";                      // variable on the x-axis
  std::string y_var = "GenoDiv";                   // variable on the y-axis
  std::string datafile = rundata::kDivDataFirst;   // first file of the data series
  std::string rangefile = rundata::kDivRangeName;  // plot bounds per variable
};
extern DiversityState diversity;
void diversity_reset();

// Number of the variable named s (1 "Time" ... 8 "AgeGeno"), 0 for any other.
int setxy(const char* s);
// Current value of variable number s; 0.0 for any other number.
double putout(int s);
// Name, menu description and selection letter of variable n (1 to 8).
struct DivVariable {
  const char* name;
  const char* description;
  const char* letter;
};
const DivVariable& div_variable(int n);
inline constexpr int kDivVariables = 8;
inline constexpr int kFirstGenotypeVariable = 6;

}  // namespace displays
