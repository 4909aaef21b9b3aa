// The Template menu command: its form over the command-form pattern, the
// field checks as the form's fld_valfn, and the scrolling list of the uses
// found (logical). The search itself is templates.cpp.
#include "genome/messages.h"
#include "genome/templates.h"
#include "shell/command_form.h"
#include "shell/fields.h"
#include "shell/menu_commands.h"
#include "shell/windows.h"

namespace genome {
namespace {

constexpr int kListAttr = 0x01;
constexpr int kListShown = 21;  // rows of the list in view

int temp_info_chk(kit::TRANSACTION* tp) {
  return shell::refusal_chk(temp_field_error(tp->cur_fld));
}

// Shows the first c uses in a list that scrolls until Esc; with none, only
// the hint is shown.
void logical(int c) {
  int w = -1;
  if (c > 0) {
    w = kit::vcreat(c, 40, kListAttr, 1);
    kit::vwind(w, std::min(c, kListShown), 40, 0, 0);
    kit::vlocate(w, 2, 8);
    kit::vframe(w, kListAttr, kit::kFrameSingle);
    std::vector<std::string> rows = template_rows();
    for (int i = 0; i < c; ++i) {
      kit::vratputs(w, i, 2, kListAttr, rows[static_cast<std::size_t>(i)]);
    }
    kit::visible(w, 1, 1);
  }
  int hint = shell::wiinv(23, 31, "Esc to continue");
  if (w >= 0) {
    shell::scroll(c > kListShown ? 20 : c - 1, w);
  } else {
    while (kit::getkey() != 0x1B) {
    }
  }
  kit::vdelete(hint, 0);
  if (w >= 0) {
    kit::vdelete(w, 0);
  }
}

void templat() {
  // The label was checked when its field was left; the file may have
  // changed since.
  if (!templat_search()) {
    shell::wierror(2, 45, msg::kGenotypeNotInFile);
    return;
  }
  logical(static_cast<int>(templates.t.size()));
  templates.t.clear();
  templates.gene.clear();
}

}  // namespace

int template_cmd() {
  static shell::CommandForm form = [] {
    shell::CommandForm f;
    f.title = "templates";
    f.row = 2;
    f.col = 4;
    f.rows = 4;
    f.cols = 58;
    f.fields = {shell::text_field("genebank path =", 40, &templates.genepath),
                shell::text_field("genefile name =", 12, &templates.genefile),
                shell::text_field("genotype      =", 3, &templates.genotype),
                shell::int_field("min temp size =", 3, &templates.min_temp_siz)};
    f.first = &templates.first;
    f.defaults = template_defaults;
    f.check = temp_info_chk;
    f.analysis = templat;
    return f;
  }();
  return shell::command_form(form);
}

}  // namespace genome
