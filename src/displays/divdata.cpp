// The Diversity state and the eight variables a plot can use.
#include "displays/divdata.h"

#include <cstring>

namespace displays {

// Keeps the current Diversity record and gives access to its variables by number. setxy turns a
// name into a number, and putout reads that variable from the record as it stands at the call.
DiversityState diversity;

void diversity_reset() {
  diversity = DiversityState{};
}

namespace {

// The order is the numbering: the entry at index i is variable i + 1, and the cases in putout must
// match it.
const DivVariable kVariables[kDivVariables] = {
    {"Time", "elapsed time in instructions   ", "T"},
    {"NumCell", "number of cells", "C"},
    {"NumSize", "number of sizes", "I"},
    {"SizeDiv", "size diversity", "S"},
    {"AgeSize", "average age of sizes", "Z"},
    {"NumGeno", "number of genotypes", "E"},
    {"GenoDiv", "genotype diversity", "G"},
    {"AgeGeno", "average age of genotypes", "N"},
};

}  // namespace

int setxy(const char* s) {
  for (int i = 0; i < kDivVariables; ++i) {
    if (std::strcmp(s, kVariables[i].name) == 0) {
      return i + 1;
    }
  }
  return 0;
}

double putout(int s) {
  const rundata::siz& si = diversity.si;
  const rundata::gen& ge = diversity.ge;
  switch (s) {
    case 1:
      return diversity.div_time;
    case 2:
      return si.NumCell;
    case 3:
      return si.NumSize;
    case 4:
      return si.SizeDiv;
    case 5:
      return si.AgeSize;
    case 6:
      return ge.NumGeno;
    case 7:
      return ge.GenoDiv;
    case 8:
      return ge.AgeGeno;
    default:
      return 0.0;
  }
}

// n must be 1 to 8; it is not checked, so a 0 from setxy has to be caught before the call.
const DivVariable& div_variable(int n) {
  return kVariables[n - 1];
}

}  // namespace displays
