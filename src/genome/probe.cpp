// The Probe command's loading and the contents of its displays. The genome
// length is the number of instructions read (not the file name's number),
// and every cell the match drawing writes is checked against both genomes
// and the page, so odd records or files never reach outside them.
#include "genome/probe.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "genome/align.h"
#include "genome/genebank.h"
#include "genome/messages.h"
#include "platform/files/paths.h"

namespace genome {

// Turns the form's values into two aligned genomes and turns the alignment into plain text rows
// and a character grid. prob_load has to succeed first: it fills the shared align state, which the
// display functions then read instead of taking the genomes as arguments. The form values and the
// labels of the loaded pair live in probes, while the instruction letters and names come from the
// opcode map loaded last. The match page is built from the genome rows, then from the cells of
// each chosen placement laid over the rows beneath.
ProbeState probes;

namespace {

constexpr int kLine = 76;              // genome instructions per drawn line
constexpr int kPageCols = 78;          // columns of the match window
// lineup in probe_cmd.cpp repaints a genome letter only when its attribute differs from its own
// 0x01, so this value and that one must stay equal.
constexpr std::uint8_t kPlain = 0x01;  // letters that disagree, "+" marks
constexpr std::uint8_t kAgree = 0x09;  // agreeing letters in both rows

// The genotype not in the file is shown further left: its message is longer.
kit::Refusal label_error(const std::string& dir,
                         const std::string& file,
                         const std::string& label,
                         const char* not_contained) {
  const char* message = genebank_label_error(dir, file, label, not_contained);
  if (message == nullptr) {
    return {};
  }
  // The test compares addresses, not text: it holds only when the very pointer passed in comes
  // back.
  return {message, 2, message == not_contained ? 35 : 45};
}

}  // namespace

void probe_defaults() {
  const ProbeValues v;
  probes.genomepath = v.genomepath;
  probes.genomefile = v.genomefile;
  probes.genome = v.genome;
  probes.probepath = v.probepath;
  probes.probefile = v.probefile;
  probes.proben = v.proben;
}

ProbeValues probe_values() {
  const ProbeState& s = probes;
  // Filled by position, and all six members are strings, so a changed order in ProbeValues would
  // still compile and mix them up.
  return {s.genomepath, s.genomefile, s.genome, s.probepath, s.probefile, s.proben};
}

kit::Refusal probe_check(const ProbeValues& v, int field) {
  // The numbers follow the order of the fields in the form, which passes its current field here;
  // reorder both together.
  switch (field) {
    case 0:
      return genebank_dir_error(v.genomepath, msg::kGenomepathNotFound);
    case 1:
      return genebank_file_refusal(v.genomepath, v.genomefile, msg::kGenomefileNotFound);
    case 2:
      return label_error(v.genomepath, v.genomefile, v.genome, msg::kGenotypeNotInGenomefile);
    case 3:
      return genebank_dir_error(v.probepath, msg::kProbepathNotFound);
    case 4:
      return genebank_file_refusal(v.probepath, v.probefile, msg::kProbefileNotFound);
    case 5:
      return label_error(v.probepath, v.probefile, v.proben, msg::kGenotypeNotInProbefile);
    default:
      return {};
  }
}

ProbeLoad prob_load(const ProbeValues& v) {
  ProbeLoad result;
  GetAMap(files::join(v.probepath, "opcode.map"));
  // Copied because the next GetAMap reads into the same genebank table.
  std::vector<ArgInstDef> probe_map(std::begin(genebank.aid), std::end(genebank.aid));
  // Read last, the genome's map stays in the table for the displays.
  GetAMap(files::join(v.genomepath, "opcode.map"));
  for (int k = 0; k < 32; ++k) {
    const ArgInstDef& a = probe_map[static_cast<std::size_t>(k)];
    const ArgInstDef& b = genebank.aid[k];
    // A difference is only reported; loading goes on. The bounded compare also works for a
    // mnemonic that fills its array.
    if (a.op != b.op || std::strncmp(a.mn, b.mn, sizeof a.mn) != 0) {
      result.maps_differ = true;
      break;
    }
  }
  auto gene = get_gentype(v.genomepath, v.genomefile, v.genome);
  if (!gene) {
    result.failure = msg::kGenomeNotLoaded;
    return result;
  }
  auto probe = get_gentype(v.probepath, v.probefile, v.proben);
  if (!probe) {
    result.failure = msg::kProbeNotLoaded;
    return result;
  }
  // Equal lengths keep the form's order. With a genome of 45 and a probe of 80 instructions the
  // two change places, labels included, but the opcode table remains the one from genomepath.
  if (probe->size() > gene->size()) {
    std::swap(gene, probe);
    probes.loaded_genome = v.proben;
    probes.loaded_probe = v.genome;
  } else {
    probes.loaded_genome = v.genome;
    probes.loaded_probe = v.proben;
  }
  align.pgene = std::move(*gene);
  align.pprobe = std::move(*probe);
  align_run();
  return result;
}

// One match per 80 instructions, a remainder above 40 counting as one more: 120 gives 1, 121 gives
// 2. Up to 40 the division would give 0, hence the early 1.
int probe_default_matches(int gsize) {
  if (gsize <= 40) {
    return 1;
  }
  return gsize / 80 + (gsize % 80 > 40 ? 1 : 0);
}

std::vector<std::string> probe_placement_rows(int n) {
  std::vector<std::string> rows;
  n = std::clamp(n, 0, static_cast<int>(align.p.size()));
  for (int i = 0; i < n; ++i) {
    const geneprobe& r = align.p[static_cast<std::size_t>(i)];
    char line[96];
    std::snprintf(line, sizeof line, "position: %4d   fit: %3d   diff: %2d   idpos: %3d",
                  r.position, r.fit, r.diff, r.idpos);
    rows.emplace_back(line);
  }
  return rows;
}

std::vector<std::string> probe_instlist_rows() {
  std::vector<std::string> rows;
  for (int r = 0; r < 4; ++r) {
    std::string row;
    for (int op = 8 * r; op < 8 * r + 8; ++op) {
      char entry[16];
      std::snprintf(entry, sizeof entry, "%c:%-6.6s ", inst_letter(op), inst_name(op).c_str());
      row += entry;
    }
    rows.push_back(row);
  }
  return rows;
}

std::string probe_match_title() {
  char title[96];
  std::snprintf(title, sizeof title,
                "genome-to-probe match:  genome (top) - %04d%s    probe - %04d%s", align.gsize,
                probes.loaded_genome.c_str(), align.psize, probes.loaded_probe.c_str());
  return title;
}

// Each line takes a genome row, a probe row and a blank one, and the last blank is dropped: 80
// instructions need 2 lines, so 6 - 1 = 5 rows. An empty genome still gets 1 row.
int probe_match_rows(int gsize) {
  int wr = 3 * ((gsize + kLine - 1) / kLine);
  return std::max(1, wr - 1);
}

// Walks offsets i from the placement's position, so q + i is the genome position, while j follows
// the probe. m must be a valid index into align.p.
std::vector<PlacementCell> probe_placement_cells(int m) {
  std::vector<PlacementCell> cells;
  const int gsize = align.gsize;
  const int psize = align.psize;
  const geneprobe& r = align.p[static_cast<std::size_t>(m)];
  const int q = r.position;
  const int d = r.diff;
  const int k = r.idpos;
  // A placement that begins before the genome skips the overhang: with q = -3 drawing starts at
  // offset 3, genome position 0.
  const int a = std::max(r.start, q < 0 ? -q : 0);
  const int b = std::min(r.stop, q + d > gsize - psize ? gsize - q : psize + d);
  // Past the break the probe index runs d behind the genome offset; a
  // drawing that starts past it (its start cut by an overlap) starts there.
  int j = a > k ? a - d : a;
  for (int i = a; i < b; ++i) {
    // The d offsets after the break hold '+'. With k = 5 and d = 2, offsets 6 and 7 are marks and
    // offset 8 shows probe letter 6.
    if (k < i && i <= k + d) {
      cells.push_back({q + i, '+', -1, false});
    } else if (j >= 0 && j < psize && q + i >= 0 && q + i < gsize) {
      Instruction pi = align.pprobe[static_cast<std::size_t>(j)];
      bool agree = inst_of(pi) == inst_of(align.pgene[static_cast<std::size_t>(q + i)]);
      cells.push_back({q + i, inst_letter(inst_of(pi)), j, agree});
    }
    // Letter k itself is drawn before j steps back by d; j keeps counting through the marks and so
    // reaches k + 1 just after them.
    if (i == k) {
      j -= d;
    }
    ++j;
  }
  return cells;
}

MatchGrid probe_match_grid() {
  const int gsize = align.gsize;
  const int rows = probe_match_rows(gsize);
  MatchGrid grid;
  grid.text.assign(static_cast<std::size_t>(rows), std::string(kPageCols, ' '));
  grid.attr.assign(static_cast<std::size_t>(rows), std::vector<std::uint8_t>(kPageCols, kAgree));
  auto put = [&](int row, int col, char ch, std::uint8_t attr) {
    if (row >= 0 && row < rows && col >= 0 && col < kPageCols) {
      grid.text[static_cast<std::size_t>(row)][static_cast<std::size_t>(col)] = ch;
      grid.attr[static_cast<std::size_t>(row)][static_cast<std::size_t>(col)] = attr;
    }
  };
  auto set_attr = [&](int row, int col, std::uint8_t attr) {
    if (row >= 0 && row < rows && col >= 0 && col < kPageCols) {
      grid.attr[static_cast<std::size_t>(row)][static_cast<std::size_t>(col)] = attr;
    }
  };
  for (int k = 0; k < gsize; ++k) {
    // Column 0 stays blank as a margin: position 80 lands in row 3, column 5.
    put(3 * (k / kLine), k % kLine + 1,
        inst_letter(inst_of(align.pgene[static_cast<std::size_t>(k)])), kPlain);
  }
  // num_match can be edited in the number form, so it is held to the records that exist.
  const int num = std::clamp(align.num_match, 0, static_cast<int>(align.p.size()));
  for (int m = 0; m < num; ++m) {
    for (const PlacementCell& c : probe_placement_cells(m)) {
      int row = 1 + 3 * (c.genome / kLine);
      int col = c.genome % kLine + 1;
      put(row, col, c.probe, kPlain);
      if (c.agree) {
        set_attr(row, col, kAgree);
        // The genome letter sits one row above its probe letter. Nothing here sets it back to
        // kPlain, so one agreeing placement is enough to highlight it.
        set_attr(row - 1, col, kAgree);
      }
    }
  }
  return grid;
}

}  // namespace genome
