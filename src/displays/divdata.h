// The Diversity display's state and the eight variables a plot can use.
// The series and the range file are read by rundata/diversity_series.h,
// into the record that diversity holds.
#pragma once

#include <string>

#include "rundata/diversity_series.h"

namespace displays {

// The record the plot has reached (si, ge, div_time); lives for the program run.
struct DiversityState : rundata::DivRecord {};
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
