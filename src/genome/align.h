// The alignment engine: slides a probe along a genome, keeps the best
// placements, merges nearby pairs into one placement with an insertion or a
// deletion, and splits the overlaps of the placements chosen for display.
// Start at align_run(); it draws nothing. Records that compare equal keep
// their order in every sort (stable sorts), so a run is reproducible.
#pragma once

#include <vector>

#include "genome/genebank.h"

namespace genome {

struct geneprobe {
  int fit = 0;       // probe instructions agreeing with the genome under them
  int position = 0;  // genome position of probe instruction 0
  int diff = 0;      // after a merge: tail position minus head position
  int idpos = 0;     // after a merge: probe index at the break
  int start = 0;     // first genome offset (from position) the display shows
  int stop = 0;      // offset at which the display stops
};

struct insdel {
  int first = 0;   // head: its position while computed, its index in p once stored
  int second = 0;  // tail, likewise
  int diff = 0;    // tail position minus head position
  int idpos = 0;   // break index
  int fit = 0;     // agreeing instructions of the split probe
};

struct AlignState {
  std::vector<Instruction> pgene;   // the genome, the longer of the two
  int gsize = 0;                    // genome length
  std::vector<Instruction> pprobe;  // the probe
  int psize = 0;                    // probe length, never above gsize
  std::vector<geneprobe> p;         // kept placements, best fit first after a run
  int asize = 0;                    // records of p in use
  std::vector<insdel> id;           // candidate merges, alive inside comp_ins_del
  int num_match = 0;                // placements to display, from the start of p
  void reset() { *this = AlignState(); }
};
extern AlignState align;

// Sort orders, as "less" for std::stable_sort.
bool prcmp(const geneprobe& a, const geneprobe& b);   // fit descending
bool rprcmp(const geneprobe& a, const geneprobe& b);  // fit ascending
bool orcmp(const geneprobe& a, const geneprobe& b);   // position ascending
bool idcmp(const insdel& a, const insdel& b);         // fit descending

// Records kept: 2 (gsize + psize) / psize + 1; none when a genome is empty.
int align_asize(int gsize, int psize);
int probefit(int position,
             const Instruction* pprobe,
             int psize,
             const Instruction* pgene,
             int gsize);
void probeslide(const Instruction* pprobe, int psize, const Instruction* pgene, int gsize);
insdel insert(int p1, int p2);
// The deletion candidate ("delete" is taken by the language).
insdel delete_(int p1, int p2);
insdel ins_del(int i1, int i2);
int clear_conflicts(int num);
void judgement(int num);
void comp_ins_del();
// Sets start and stop of the first num_match records, in orcmp order: the
// whole placement (an insertion's marks and tail included), then the cuts
// between overlapping neighbours.
void unlap();

// The whole run on align.pgene and align.pprobe: p, slide, sort, merges.
void align_run();
// Brings num_match into 0..asize, orders those records by position and
// splits their overlaps, ready for drawing.
void align_prepare_display();

}  // namespace genome
