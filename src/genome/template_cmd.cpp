// The Template menu command: its form over the command-form pattern, the
// field checks as the form's fld_valfn, and the scrolling list of the uses
// found (logical). The search itself is templates.cpp.
#include "genome/messages.h"
#include "genome/templates.h"
#include "shell/command_form.h"
#include "shell/fields.h"
#include "shell/windows.h"

namespace genome {
namespace {

constexpr int kListAttr = 0x01;

int temp_info_chk(kit::TRANSACTION* tp) {
  return shell::refusal_chk(template_check(template_values(), tp->cur_fld));
}

// Shows the first c uses in a list that scrolls until Esc; with none, only
// the hint is shown.
void logical(int c) {
  const int w = shell::wilist(template_rows(), 40, 2, kListAttr);
  int hint = shell::wiinv(23, 31, "Esc to continue");
  shell::scroll_list(w, c);
  kit::vdelete(hint, 0);
  if (w >= 0) {
    kit::vdelete(w, 0);
  }
}

void templat() {
  // The label was checked when its field was left; the file may have
  // changed since.
  if (!templat_search(template_values())) {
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
