// The Diversity command: its form (diversity_form.cpp) and the plot of two
// diversity variables against each other (diversity_display.cpp), one line
// segment per record of the data series. Start at diversity_replay.
#pragma once

#include <optional>
#include <string>

#include "displays/display_driver.h"
#include "displays/divdata.h"
#include "platform/kit/forms.h"
#include "shell/fields.h"

namespace displays {

// The Diversity menu command (diversity_form.cpp): the form loop; 1 back to
// the menu.
int diverse();

// What the Diversity command runs with.
struct DiversityValues {
  std::string directory = shell::kDefaultDirectory;  // the run directory
  std::string x_var = "Time";                        // variable on the x-axis
  std::string y_var = "GenoDiv";                     // variable on the y-axis
  std::string datafile = rundata::kDivDataFirst;     // first file of the data series
  std::string rangefile = rundata::kDivRangeName;    // plot bounds per variable
  float shrink = 1;                                  // plot size factor
};
inline constexpr int kDiversityFields = 6;
// Field 0 the directory, 1 and 2 the variables (one of the eight, as the
// form's menu offers them), 3 and 4 the data and range files. Diversity
// shows its refusals lower and further left than the other forms.
kit::Refusal diversity_check(const DiversityValues& v, int field);

// What a Diversity plot learned: a message and the error window position
// the form shows it at, and the series' kind, which the form keeps.
struct DiversityResult {
  std::string text;  // empty when the plot was drawn
  int row = 2;
  int col = 45;
  std::optional<int> genotypes;  // once the series opened: 1 when it has genotype variables
};

// The Diversity form (diversity_form.cpp): field check, field-entry action
// (the variable menu) and the key source that types the chosen name.
int RunInfoChk(kit::TRANSACTION* tp);
int dFieldSet(kit::TRANSACTION* tp);
unsigned dKeySim(kit::FIELD* fp, kit::TRANSACTION* tp);

// The shrink transform of the diversity plot: 1.5 times wider than high, so
// that it uses the width of the 4:3 screen, centred across, top edge kept.
void diversity_set_shrink(float shrink);
// A Diversity message (displays/messages.h) with its %s filled in by a and b.
std::string diversity_message(const char* format, const std::string& a, const std::string& b = {});
// Whether the form's "%s\%s" path of directory and name opens for reading;
// shown receives that path as the message gives it.
bool diversity_file_opens(const std::string& directory,
                          const std::string& name,
                          std::string& shown);

// Reads v's range file for its two variables into the plot range. False
// when it does not open: the ranges are then kept.
bool setranges(const DiversityValues& v);
// Plots the series as v says, leaving the last screen in the framebuffer and
// the screen in text mode.
DiversityResult diversity_replay(const DiversityValues& v, const DisplayDriver& driver);
// The values of the Diversity form as it holds them.
DiversityValues diversity_values();
// The plot as the form runs it (diversity_form.cpp): messages in the error
// window, and the shared fields keep the series' kind.
void divers();

}  // namespace displays
