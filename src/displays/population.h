// Size classes of a run summary that the bar and trace displays share (the
// bar geometry is in bars_layout.h). species_array_setup loads one block of
// the open run_info or run_info.g into population; both displays then scale,
// sort and count on its entries. Everything here takes the values it works
// with as arguments; the forms pass theirs. Start at species_array_setup.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>

#include "rundata/summary_reader.h"

namespace displays {

inline constexpr int kSpMax = 55;  // entries of sp, the most classes one block may load

// What the scale of a block counts: population (the peak count, max) or
// instructions occupied (size x max, min); kNone before any axis was chosen,
// where nothing is scaled or sorted.
enum class Axis { kNone, kPop, kInst };
// The axis of the forms' pop and inst flags.
inline Axis population_axis(int pop, int inst) {
  return inst != 0 && pop == 0 ? Axis::kInst : pop != 0 ? Axis::kPop : Axis::kNone;
}
// The axis an axis field's text names, "pop" or "inst"; kNone for any other.
inline Axis population_axis(const std::string& text) {
  return text == "pop" ? Axis::kPop : text == "inst" ? Axis::kInst : Axis::kNone;
}

// One size class (or genotype) of a loaded block: one bar of the bar display.
// Sizes and counts are held in 32 bits, as run_info writes them, so that a
// class of 40,001 or a size of 65535 is shown as it is (16-bit fields
// wrapped them, and the same picture follows for all that fit in 16 bits);
// the screen columns keep their 16 bits.
struct species {
  std::int32_t size = 0;  // genome size of the class
  char label[4] = "---";  // genotype label, or "---" for a whole size or an empty slot
  std::int32_t num = 0;   // live count: the block's "beg", then counted by the replay
  std::int32_t max = 0;   // highest count of the block's window
  std::int16_t xpm = 0;   // screen column of the bar's maximum mark
  std::int16_t xpo = 0;   // screen column just right of the filled part of the bar
  std::int64_t min = 0;   // size x max: peak instructions occupied (instruction mode)
};

// The block of the run summary loaded last, which Bars and Trace (and the
// "run info" windows of their forms) work on; lives for the program run.
struct PopulationBlock {
  std::array<displays::species, kSpMax> sp{};  // classes of the block
  int num_sp = 0;                              // entries of sp in use: bars drawn, classes listed
  int species = 0;                             // classes the block announced, before any cap
  float max_max = 0;                           // scale: largest max (pop) or min (inst) in use
  std::uint32_t block_ctime = 0;               // start of the block, millions
  std::uint32_t block_time = 0;                // and instructions within the million
  int update = 0;                              // the block's update interval (0: whole run)
};
extern PopulationBlock population;
// Back to program start, the open summary closed; for tests.
void population_reset();

// The run summary the displays read: run_info.g when genotypes is set and it
// can be read, else run_info, which holds no genotypes. Nothing when neither
// can be read.
struct PopulationSummary {
  std::string name;   // the file's name in the directory
  std::string text;   // its whole text
  int genotypes = 0;  // it is run_info.g
};
std::optional<PopulationSummary> population_read_summary(const std::string& directory,
                                                         int genotypes);

// Opens the run summary of directory for the loader: run_info.g when
// genotypes is set, falling back to run_info (which clears genotypes), or
// run_info alone. False, genotypes as it was, when neither opens.
bool population_open_summary(const std::string& directory, int& genotypes);
// What a replay of Bars or Trace learned, for its caller to keep: the forms
// keep the summary's kind and the update interval in the shared fields.
struct ReplayResult {
  std::string error;             // the message to show; empty when the replay ran
  std::optional<int> genotypes;  // once the summary opened: 1 for run_info.g, 0 for run_info
  std::optional<int> update;     // the update interval of the last block loaded
};
// Opens the run summary a replay of Bars or Trace scales by, as
// population_open_summary does; a summary that does not open, or that
// population_summary_refusal refuses, is closed again. The result holds the
// message and, once a summary opened, its kind.
ReplayResult population_open_replay(const std::string& directory, int genotypes);
// Opens the text of a run summary for the loader, read from its start;
// name is the file's, for messages.
void population_open_text(std::string text, std::string name);
// Opens a source of blocks in place of a summary, for a run followed as it
// is written: each load takes the block it makes then.
void population_open_live(std::function<rundata::SummaryBlock()> source);
// Drops the open summary or source.
void population_close_summary();

// Loads one block of the open summary into population: the next block when
// next_block is set, else the whole-run block (update 0), scaled by axis.
// *tnum_sp receives the class count its header announces; at most nbr
// classes (the Bars form's bar count) are put in use. False when no header
// could be read (end of file, or a line that is not a header); sp is then
// cleared and num_sp is 0.
bool species_array_setup(int* tnum_sp, double nbr, bool next_block, Axis axis);

// The text of the time label of Bars and Trace: the clock in millions, shown
// as the 16-bit int the label always held, so it wraps past 32767.
std::string population_time_label(unsigned long ctime);

// The refusal of an axis field's text: "pop or inst please" unless it is one
// of the two; nullptr when it is.
const char* population_axis_error(const std::string& axis);

// Why the open summary cannot be replayed, or "" when it can: "bad line N
// in run_info" for a number out of its field's range, "run_info has no
// whole-run block" for one cut short before the block run-info writes last.
// Leaves the summary at its start.
std::string population_summary_refusal();

// The simulated time, in millions, that the open summary's window blocks
// cover: from the first block's start to the end of the last window (its
// start and the update interval). False without window blocks. Leaves the
// summary at its start.
bool population_time_span(double& start, double& end);

// Sort orders for std::qsort-style comparison: by size, larger first (labels
// ascending, "---" last within a size); and by max (kPop) or min (kInst),
// larger first, all equal under kNone.
int spcmp2(const void* s1, const void* s2);
int spcmp3(const species& a, const species& b, Axis axis);
// Sorts the first num_sp entries of sp by size (spcmp2), or by peak on axis
// (spcmp3).
void population_sort();
void population_sort(Axis axis);

}  // namespace displays
