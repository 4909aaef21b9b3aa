// The Probe command's data side: the form values and checks, loading and
// ordering the two genomes, and the texts of its displays (placement list,
// instruction list, match window) as plain rows and cells, which the
// windows (probe_cmd.cpp) and "quorin probe" both print. Start at prob_load().
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/kit/refusal.h"

namespace genome {

// The Probe menu command (probe_cmd.cpp): the form loop; 1 back to the menu.
int probe();

// What the Probe command runs with; the defaults are those of its first use.
struct ProbeValues {
  std::string genomepath = "c:\\ovrana\\gb";  // genebank directory of the genome
  std::string genomefile = "0080.gen";        // its genebank file
  std::string genome = "aaa";                 // label of the genome
  std::string probepath = "c:\\ovrana\\gb";   // genebank directory of the probe
  std::string probefile = "0045.gen";         // its genebank file
  std::string proben = "aaa";                 // label of the probe
};
inline constexpr int kProbeFields = 6;
// Why field 0..5 of v is refused, with the error window's column; empty
// when it is not.
kit::Refusal probe_check(const ProbeValues& v, int field);

// The form's values, the labels of the pair loaded, and the windows.
struct ProbeState {
  int first = 1;              // the defaults are still to be applied
  std::string genomepath;     // the form's genebank directory of the genome (50 wide)
  std::string genomefile;     // its genebank file (12)
  std::string genome;         // label of the genome (3)
  std::string probepath;      // the form's genebank directory of the probe (50)
  std::string probefile;      // its genebank file (12)
  std::string proben;         // label of the probe (3)
  std::string loaded_genome;  // label of the longer genome prob_load aligned
  std::string loaded_probe;   // label of the other
  int wili = -1;              // the instruction list, during one display
  int wima = -1;              // the match window, during one display
  void reset() { *this = ProbeState(); }
};
extern ProbeState probes;

// First use: the form takes the defaults of ProbeValues.
void probe_defaults();
// The form's values as probes holds them.
ProbeValues probe_values();

// Loads v's maps and genomes into the engine's state, the longer genome as
// the genome (loaded_genome and loaded_probe name them: swapped when the
// probe was longer), and runs the alignment on them.
struct ProbeLoad {
  bool maps_differ = false;       // "incompatible opcode.maps" is to be shown
  const char* failure = nullptr;  // a genome that did not load ends the run
};
ProbeLoad prob_load(const ProbeValues& v);

// num_match's default for a genome of gsize instructions.
int probe_default_matches(int gsize);
// Rows of the placement list for the first n records of p.
std::vector<std::string> probe_placement_rows(int n);
// The four rows of the instruction list.
std::vector<std::string> probe_instlist_rows();
// The match window's title.
std::string probe_match_title();

// The match window's page: wr - 1 rows of 78 cells, letters and attributes.
struct MatchGrid {
  std::vector<std::string> text;
  std::vector<std::vector<std::uint8_t>> attr;
};
// Rows the page has: 3 for each line of 76 genome instructions, minus one.
int probe_match_rows(int gsize);
// One column of a placement as the match window draws it.
struct PlacementCell {
  int genome = 0;        // genome position under it
  char probe = ' ';      // the probe's letter there, '+' where the probe has an insertion
  int probe_index = -1;  // the probe position, -1 for a '+'
  bool agree = false;    // the probe letter is the genome's
};
// The columns of placement m of align.p (prepared for display), in genome
// order: those the match window draws, each once.
std::vector<PlacementCell> probe_placement_cells(int m);
// Draws the genome and the first num_match placements (prepared for
// display) into a page.
MatchGrid probe_match_grid();

}  // namespace genome
