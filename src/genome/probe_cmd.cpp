// The Probe menu command: its form (the window restyled in 0x09), the field
// checks, and the three displays of a run: the placement list with the
// number form, the instruction list, and the scrolling match window. The
// contents come from probe.cpp; this file only puts them into windows.
#include <algorithm>

#include "genome/align.h"
#include "genome/messages.h"
#include "genome/probe.h"
#include "shell/command_form.h"
#include "shell/fields.h"
#include "shell/windows.h"

namespace genome {
namespace {

constexpr int kFormAttr = 0x09;
constexpr int kListAttr = 0x01;
constexpr int kMatchAttr = 0x09;
constexpr int kListMax = 400;    // placement records listed at most
constexpr int kMatchShown = 17;  // rows of the match window in view

int prob_info_chk(kit::TRANSACTION* tp) {
  return shell::refusal_chk(probe_check(probe_values(), tp->cur_fld));
}

// The probe form's window is all in 0x09, frame and title included.
void restyle_form(kit::TRANSACTION&, int w) {
  for (int r = 0; r < 6; ++r) {
    kit::vratputs(w, r, 0, kFormAttr, std::string(66, ' '));
  }
  kit::vframe(w, kFormAttr, kit::kFrameDouble);
  kit::vmtitle(w, 1, 0, kFormAttr, "probe");
}

// Lists the first records of p, then asks for num_match.
void plogical(int size) {
  align.num_match = probe_default_matches(align.gsize);
  const int n = std::min(size, kListMax);
  // The list is shown before its hint: a full list's frame would cover it.
  const int w = shell::wilist(probe_placement_rows(n), 55, 3, kListAttr);
  int hint = n > shell::kListShown ? shell::wiinv(23, 25, "\x1e\x1f to scroll; Esc to continue")
                                   : shell::wiinv(23, 32, "Esc to continue");
  shell::scroll_list(w, n);
  kit::vdelete(hint, 0);

  int wn = shell::wigen(2, 46, 1, 30, kit::kFrameDouble, "number of matches to use");
  auto tp = kit::vpreload(5, 0, nullptr);
  tp->def[0].use_ext = 1;
  kit::vdeffld(tp.get(), 0, kit::kFieldInt, 0, 1, "number of matches =", -1, 4, nullptr,
               &align.num_match, 0);
  int hint2 = shell::wiinv(23, 28, "Ctrl-Enter to continue");
  kit::visible(wn, 1, 1);
  kit::vread(tp.get(), wn, 1);
  kit::vdelete(wn, 0);
  if (w >= 0) {
    kit::vdelete(w, 0);
  }
  kit::vdelete(hint2, 0);
}

void instlist() {
  probes.wili = shell::wigen(1, 1, 4, 78, kit::kFrameDouble, "instruction list");
  kit::vcurrent(probes.wili);
  std::vector<std::string> rows = probe_instlist_rows();
  for (int r = 0; r < 4; ++r) {
    kit::vratputs(probes.wili, r, 3, -1, rows[static_cast<std::size_t>(r)]);
  }
}

// The probe rows of the chosen placements, and the highlight of the genome
// letters they agree with.
void lineup(const MatchGrid& grid) {
  for (std::size_t r = 0; r < grid.text.size(); ++r) {
    const bool genome_row = r % 3 == 0;
    for (std::size_t c = 0; c < grid.text[r].size(); ++c) {
      char ch = grid.text[r][c];
      int attr = grid.attr[r][c];
      if (ch == ' ') {
        continue;
      }
      if (!genome_row) {
        kit::vratputc(probes.wima, static_cast<int>(r), static_cast<int>(c), attr, ch);
      } else if (attr != kListAttr) {
        kit::vatputa(probes.wima, static_cast<int>(r), static_cast<int>(c), attr);
      }
    }
  }
}

void pmatch() {
  const int rows = probe_match_rows(align.gsize);
  const int wr = rows + 1;
  probes.wima = kit::vcreat(rows, 78, kMatchAttr, 1);
  const bool scrolls = wr > kMatchShown;
  kit::vwind(probes.wima, scrolls ? kMatchShown : rows, 78, 0, 0);
  const int page = scrolls ? 16 : wr;
  kit::vlocate(probes.wima, 7, 1);
  kit::vframe(probes.wima, kMatchAttr, kit::kFrameSingle);
  kit::vmtitle(probes.wima, 1, 0, kMatchAttr, probe_match_title());
  kit::visible(probes.wima, 1, 1);
  align_prepare_display();
  MatchGrid grid = probe_match_grid();
  // The genome rows first, every letter in 0x01; lineup highlights them.
  for (std::size_t r = 0; r < grid.text.size(); r += 3) {
    for (std::size_t c = 0; c < grid.text[r].size(); ++c) {
      if (grid.text[r][c] != ' ') {
        kit::vratputc(probes.wima, static_cast<int>(r), static_cast<int>(c), kListAttr,
                      grid.text[r][c]);
      }
    }
  }
  int hint = scrolls ? shell::wint(24, 18, "Instructions: \x1e\x1f to scroll; Esc to continue")
                     : shell::wint(wr + 6, 25, "Instructions: Esc to continue");
  lineup(grid);
  shell::scroll(page, probes.wima);
  kit::vdelete(probes.wima, 0);
  kit::vdelete(probes.wili, 0);
  kit::vdelete(hint, 0);
  probes.wima = probes.wili = -1;
}

void prob() {
  ProbeLoad load = prob_load(probe_values());
  if (load.maps_differ) {
    shell::wierror(2, 45, msg::kIncompatibleMaps);
  }
  if (load.failure != nullptr) {
    shell::wierror(2, 45, load.failure);
    return;
  }
  // The form shows the longer genome as the genome from now on.
  probes.genome = probes.loaded_genome;
  probes.proben = probes.loaded_probe;
  plogical(align.asize);
  instlist();
  pmatch();
  align.pgene.clear();
  align.pprobe.clear();
  align.p.clear();
}

}  // namespace

int probe() {
  static shell::CommandForm form = [] {
    shell::CommandForm f;
    f.title = "probe";
    f.row = 2;
    f.col = 4;
    f.rows = 6;
    f.cols = 66;
    f.fields = {shell::text_field("genome path =", 50, &probes.genomepath),
                shell::text_field("genome file =", 12, &probes.genomefile),
                shell::text_field("genome      =", 3, &probes.genome),
                shell::text_field("probe path =", 50, &probes.probepath),
                shell::text_field("probe file =", 12, &probes.probefile),
                shell::text_field("probe      =", 3, &probes.proben)};
    f.first = &probes.first;
    f.defaults = probe_defaults;
    f.check = prob_info_chk;
    f.prepare = restyle_form;
    f.analysis = prob;
    return f;
  }();
  return shell::command_form(form);
}

}  // namespace genome
