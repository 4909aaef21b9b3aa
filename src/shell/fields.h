// What the command forms share: the form values that several commands edit
// (the run directory, the first break file, the axis and genotype flags, the
// update interval, the shrink factor), the two field rules (a directory must
// exist, a file must open), and how a check's refusal (platform/kit/refusal.h)
// is shown.
#pragma once

#include <string>
#include <string_view>

#include "platform/kit/refusal.h"

namespace shell {

// The default run directory, at program start and on the first use of Run
// Info and Fragment.
inline constexpr const char* kDefaultDirectory = "c:\\ovrana\\rd";
// Room of the classic directory buffer: at most 79 characters are kept.
inline constexpr int kDirectoryMax = 79;
// The directory rule's refusal, the same in every form.
inline constexpr const char* kDirectoryNotFound = "directory not found";

// The values that are one variable in several forms, so each form shows what
// another left there; they live for the program run.
struct SharedFields {
  // The run directory: Bars, Trace, Diversity, Run Info, Fragment.
  std::string directory = kDefaultDirectory;
  std::string ifile = "break.1";  // first break file of the run: Bars, Trace
  int genotypes = 0;  // separate genotypes: Bars, Trace, Run Info; the Diversity plot sets it
  int udisplay = 0;   // follow the summary's window blocks in a replay: Bars (Trace clears it)
  int pop = 0;        // x-axis is population: set when an axis field of Bars or Trace is accepted
  int inst = 0;       // x-axis is instructions occupied
  int update = 0;     // Run Info's update frequency; Bars and Trace leave the last block's there
  float shrink = 1;   // plot size factor of Trace and Diversity
};
extern SharedFields shared;
// Back to program start, for tests.
void shared_reset();
// Sets pop and inst from the text of an axis field: "pop" or "inst"; any
// other text leaves both as they are.
void shared_set_axis(const std::string& axis);
// The shrink factor as the Trace and Diversity forms edit it ("%g"), and
// back from the field: a text that does not start with a number leaves it.
std::string shared_shrink_text();
void shared_read_shrink(const std::string& text);

// The end of every field check: 1 when refused is empty (the field is
// accepted); else shows it in the error window (whole, moved left where it
// would pass the right edge) and returns 0.
int refusal_chk(const kit::Refusal& refused);

// The directory rule: message ("directory not found") unless dir can be
// entered; a batch command adds the directory, "MESSAGE: PATH".
kit::Refusal directory_refusal(std::string_view dir, const char* message = kDirectoryNotFound);
// Directory rule in a form: 1 when the directory can be entered (the
// working directory is left as it was); else shows "directory not found" at
// (2, 45) and returns 0.
int directory_chk(std::string_view dir);

// The refusal of a file that did not open: the form's message; a batch
// command says "MESSAGE: PATH", or "PATH: not a regular file" when something
// other than a file (a FIFO, a device, a directory) stands there. A batch
// message names a path as files::resolve made it, with '/' between names.
kit::Refusal file_refusal(const char* message, const std::string& path);

// File rule: dir joined with name is a file that opens for reading (a
// directory does not count).
bool file_opens(std::string_view dir, std::string_view name);

}  // namespace shell
