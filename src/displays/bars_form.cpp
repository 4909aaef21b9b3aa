// The Bars form: seven fields (six on screens that are not 480 lines, where
// the bar count stays as it is), field checks, and the "run info" window
// that lists the classes of a summary block while the form is edited. Page
// Up and Page Down scroll that window when it holds more rows than it shows.
#include <cstring>

#include "displays/bars.h"
#include "displays/messages.h"
#include "displays/run_info_window.h"
#include "graphics/graphics.h"
#include "platform/kit/kit.h"
#include "rundata/series_file.h"
#include "shell/command_form.h"
#include "shell/fields.h"
#include "shell/windows.h"

namespace displays {

namespace {

constexpr int kPageUp = 0x4900;
constexpr int kPageDown = 0x5100;
constexpr int kRunInfoRows = 24;  // rows the "run info" window shows at most

// The form's own values (the others are shell::shared), which live for the
// program run, and its window.
struct BarsFormState {
  int first = 1;               // the command's first use is still to come
  std::string xaxis = "inst";  // text of the x-axis field, "pop" or "inst"
  int view = 0;                // show the "run info" window while editing
  double nbr = 24;             // num bars: classes of a block in use, at most 55
  int whinb = -1;              // the "run info" window while the form is edited
};
BarsFormState bars_form;

void close_run_info_window() {
  run_info_close(bars_form.whinb);
}

// The form's key source: the kit's reader, with Page Up and Page Down taken
// for the "run info" window while it is open.
unsigned bars_keys(kit::FIELD* fp, kit::TRANSACTION* tp) {
  for (;;) {
    unsigned key = kit::vgetkey(fp, tp);
    if (bars_form.whinb < 0 || (key != kPageUp && key != kPageDown)) {
      return key;
    }
    int rows = std::min(population.num_sp + 1, kRunInfoRows);
    kit::vmovedir(bars_form.whinb, key == kPageUp ? -rows : rows, 0);
  }
}

}  // namespace

BarsValues bars_values() {
  const shell::SharedFields& f = shell::shared;
  BarsValues v;
  v.directory = f.directory;
  v.ifile = f.ifile;
  v.xaxis = bars_form.xaxis;
  v.genotypes = f.genotypes;
  v.udisplay = f.udisplay;
  v.view = bars_form.view;
  v.nbr = bars_form.nbr;
  return v;
}

double bars_form_count() {
  return bars_form.nbr;
}

int run_info_chk2(kit::TRANSACTION* tp) {
  return shell::refusal_chk(bars_check(bars_values(), tp->cur_fld));
}

int run_info2(kit::TRANSACTION* tp) {
  const PopulationBlock& ps = population;
  population_set_axis(bars_form.xaxis);
  if (tp->cur_fld >= 4 || !bars_form.view) {
    return 1;
  }
  if (!run_info_load(bars_form.nbr)) {
    return 1;
  }
  population_sort(spcmp3);
  run_info_replace(bars_form.whinb, std::min(ps.num_sp + 1, kRunInfoRows), 24, *tp);
  return 1;
}

int bars() {
  static shell::CommandForm form = [] {
    shell::CommandForm f;
    f.title = "bars";
    f.cols = 54;
    f.first = &bars_form.first;
    f.defaults = [] {
      shell::shared.ifile = "break.1";
      bars_form.nbr = 24;
      shell::shared.genotypes = 1;
      shell::shared.udisplay = 1;
      bars_form.view = 0;
    };
    f.on_entry = [] { bars_form.xaxis = "inst"; };
    f.before_pass = [](shell::CommandForm& self) {
      self.fields = {
          shell::text_field("directory  =", 39, &shell::shared.directory),
          shell::text_field("input file =", 12, &shell::shared.ifile),
          shell::text_field("x-axis (pop,inst)  =", 4, &bars_form.xaxis),
          shell::yes_no_field("separate genotypes =", &shell::shared.genotypes, true),
          shell::yes_no_field("update display     =", &shell::shared.udisplay),
          shell::yes_no_field("view run_info      =", &bars_form.view),
      };
      if (graphics::screen.y_res == 480) {
        self.fields.push_back(shell::double_field("num bars (24,55)   =", 2, &bars_form.nbr));
      }
    };
    f.check = run_info_chk2;
    f.accepted = run_info2;
    f.prepare = [](kit::TRANSACTION& tp, int) { tp.inp_get = bars_keys; };
    f.on_close = close_run_info_window;
    f.analysis = bars_animate;
    return f;
  }();
  return shell::command_form(form);
}

}  // namespace displays
