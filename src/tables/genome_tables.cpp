// Both views read the placements through genome::probe_placement_cells, the
// columns the match window draws, so the tables show what the window shows.
#include "tables/genome_tables.h"

#include <algorithm>
#include <string>
#include <vector>

#include "genome/align.h"
#include "genome/genebank.h"
#include "genome/probe.h"
#include "genome/templates.h"
#include "tables/counts.h"

namespace tables {
namespace {

// Letters of a pair line.
constexpr int kPairLine = 60;

std::string genome_name(int size, const std::string& label) {
  return class_name(size, label);
}

// The placements of the list before the display reorders the first
// num_match, and for each the index it has among the prepared ones (-1
// past num_match).
struct ListedPlacements {
  std::vector<genome::geneprobe> list;
  std::vector<int> shown;
};

// Two records equal in these four fields count as the same placement; the caller keeps such
// duplicates apart by using each prepared record once.
bool same_placement(const genome::geneprobe& a, const genome::geneprobe& b) {
  return a.position == b.position && a.fit == b.fit && a.diff == b.diff && a.idpos == b.idpos;
}

// Copies the list before align_prepare_display changes its order, then looks up where each record
// went. The order of these steps matters: p refers to the live array, so after the call it shows
// the prepared order while the copy keeps the old one. If records A, B, C become C, A, B, shown is
// 1, 2, 0.
ListedPlacements prepare_placements() {
  ListedPlacements l;
  const auto& p = genome::align.p;
  // The count is held within the array, so a negative or too large asize cannot take the copy past
  // its ends.
  const int listed = std::clamp(genome::align.asize, 0, static_cast<int>(p.size()));
  l.list.assign(p.begin(), p.begin() + listed);
  genome::align_prepare_display();
  // The display reorders the first num_match records among themselves: each
  // of them is found again among the prepared ones, the rest are not shown.
  const std::size_t num = static_cast<std::size_t>(genome::align.num_match);
  // Marks prepared records already matched. Without it two identical placements would both get the
  // index of the first.
  std::vector<bool> taken(num, false);
  for (std::size_t i = 0; i < l.list.size(); ++i) {
    int at = -1;
    for (std::size_t m = 0; i < num && m < num && at < 0; ++m) {
      if (!taken[m] && same_placement(l.list[i], p[m])) {
        taken[m] = true;
        at = static_cast<int>(m);
      }
    }
    l.shown.push_back(at);
  }
  return l;
}

// Builds the letters and agreement marks of one placement, one entry per cell in each, so position
// k means the same cell in all three. The index m is one among the prepared placements, so
// prepare_placements has to run first. With no cells, start is 0 and the rest is empty.
nlohmann::json placement_window(int m) {
  std::string genome_letters, probe_letters;
  nlohmann::json agree = nlohmann::json::array();
  std::vector<genome::PlacementCell> cells = genome::probe_placement_cells(m);
  for (const genome::PlacementCell& c : cells) {
    genome_letters += genome::inst_letter(
        genome::inst_of(genome::align.pgene[static_cast<std::size_t>(c.genome)]));
    probe_letters += c.probe;
    agree.push_back(c.agree);
  }
  return {{"window",
           {{"start", cells.empty() ? 0 : cells.front().genome},
            {"genome", genome_letters},
            {"probe", probe_letters},
            {"agree", agree}}}};
}

}  // namespace

void write_templates(std::FILE* out, Format format, const genome::TemplateValues& v) {
  const genome::TemplateState& t = genome::templates;
  TableWriter w(out, format, Shape{{"genome", "file", "locus", "mnemonic", "template"}, 2});
  // The genome's size is taken from the loaded instructions and only its label from the values
  // asked for.
  w.group({genome_name(static_cast<int>(t.gene.size()), v.genotype), v.genefile});
  for (const genome::use_template& u : t.t) {
    // "nop" before the nops' digits keeps a template such as 0011 a text
    // for the readers that would take it for the number 11.
    w.row({u.locus, u.inst, "nop" + u.template_});
  }
  w.finish();
}

void write_placements(std::FILE* out, Format format) {
  ListedPlacements l = prepare_placements();
  TableWriter w(out, format,
                Shape{{"genome", "probe", "position", "fit", "indel", "indel_index"}, 2});
  w.group({genome_name(genome::align.gsize, genome::probes.loaded_genome),
           genome_name(genome::align.psize, genome::probes.loaded_probe)});
  // Rows follow the list's order from before the display's reordering, and shown leads from each
  // to its prepared index. Only JSON rows carry a window, and only for placements that are shown;
  // otherwise the window stays null and no pointer is passed.
  for (std::size_t i = 0; i < l.list.size(); ++i) {
    const genome::geneprobe& r = l.list[i];
    nlohmann::json window;
    if (l.shown[i] >= 0 && format == Format::kJson) {
      window = placement_window(l.shown[i]);
    }
    w.row({r.position, r.fit, r.diff, r.idpos}, window.is_null() ? nullptr : &window);
  }
  w.finish();
}

void write_pair(std::FILE* out, bool color) {
  // Called for its effect on genome::align: the loop below reads num_match and the records in
  // their prepared order.
  prepare_placements();
  const genome::AlignState& a = genome::align;
  const std::string gname = genome_name(a.gsize, genome::probes.loaded_genome);
  const std::string pname = genome_name(a.psize, genome::probes.loaded_probe);
  std::fprintf(out, "genome %s (%d instructions)\nprobe  %s (%d instructions)\n", gname.c_str(),
               a.gsize, pname.c_str(), a.psize);
  const char* bright = color ? "\x1b[94m" : "";
  const char* plain = color ? "\x1b[34m" : "";
  const char* reset = color ? "\x1b[0m" : "";
  for (int m = 0; m < a.num_match; ++m) {
    const genome::geneprobe& r = a.p[static_cast<std::size_t>(m)];
    // An empty probe gives 0 instead of a division by zero; a fit of 45 in a probe of 60 gives
    // 75.0.
    double percent = a.psize > 0 ? 100.0 * r.fit / a.psize : 0.0;
    std::fprintf(out, "\nplacement %d: position %d, diff %d, idpos %d\nidentity %d/%d (%.1f%%)\n",
                 m + 1, r.position, r.diff, r.idpos, r.fit, a.psize, percent);
    std::vector<genome::PlacementCell> cells = genome::probe_placement_cells(m);
    // Cuts the cells into lines of 60: 130 cells give lines of 60, 60 and 10. Each line starts
    // from a fresh colour state because the one before ended with a reset.
    for (std::size_t from = 0; from < cells.size(); from += kPairLine) {
      const std::size_t to = std::min(cells.size(), from + kPairLine);
      std::string g, match, p;
      int first_probe = -1, last_probe = -1;
      const char* shown = nullptr;  // the colour the line is in
      for (std::size_t k = from; k < to; ++k) {
        const genome::PlacementCell& c = cells[k];
        const char* mark = c.agree ? bright : plain;
        // A colour code is added only where agreement changes, and at the first cell, as shown is
        // still null there. Both strands take the same codes, which have no width on a terminal,
        // so the letters stay in line.
        if (mark != shown) {
          g += mark;
          p += mark;
          shown = mark;
        }
        g += genome::inst_letter(genome::inst_of(a.pgene[static_cast<std::size_t>(c.genome)]));
        p += c.probe;
        match += c.agree ? '|' : ' ';
        // Cells with a negative probe index have no place in the probe and do not count for the
        // line's bounds. A line made only of such cells leaves both at -1, printed as "-".
        if (c.probe_index >= 0) {
          first_probe = first_probe < 0 ? c.probe_index : first_probe;
          last_probe = c.probe_index;
        }
      }
      auto at = [](int n) { return n < 0 ? std::string("-") : std::to_string(n); };
      std::fprintf(out, "genome %6d %s%s %d\n", cells[from].genome, g.c_str(), reset,
                   cells[to - 1].genome);
      // The blank field is as wide as the label and number on the other two lines, 14 characters
      // in all, so each bar stands between its two letters.
      std::fprintf(out, "       %6s %s\n", "", match.c_str());
      std::fprintf(out, "probe  %6s %s%s %s\n", at(first_probe).c_str(), p.c_str(), reset,
                   at(last_probe).c_str());
    }
  }
}

}  // namespace tables
