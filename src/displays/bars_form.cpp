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
  return {f.directory,   f.ifile,    bars_form.xaxis,
          f.genotypes,   f.udisplay, bars_form.view,
          bars_form.nbr, {},         0};
}

double bars_form_count() {
  return bars_form.nbr;
}

std::optional<RunInfoView> run_info_shared(double nbr) {
  const shell::SharedFields& f = shell::shared;
  RunInfoView view{f.directory, f.genotypes, f.udisplay != 0, population_axis(f.pop, f.inst), {}};
  if (!run_info_load(view, nbr)) {
    return std::nullopt;
  }
  shell::shared.genotypes = view.genotypes;
  shell::shared.update = view.update.value_or(shell::shared.update);
  return view;
}

void bars_animate() {
  const BarsValues v = bars_values();
  shell::SharedFields& f = shell::shared;
  shell::shared_set_axis(v.xaxis);
  if (!f.pop && !f.inst) {
    f.inst = 1;  // an axis text that is neither: the form's first choice
  }
  display_at_console(
      rundata::series_inputs(f.directory, f.ifile),
      [&v](const DisplayDriver& driver) { return keep_learned(bars_replay(v, driver)); });
}

std::string keep_learned(const ReplayResult& r) {
  shell::SharedFields& f = shell::shared;
  f.genotypes = r.genotypes.value_or(f.genotypes);
  f.update = r.update.value_or(f.update);
  return r.error;
}

int run_info_chk2(kit::TRANSACTION* tp) {
  return shell::refusal_chk(bars_check(bars_values(), tp->cur_fld));
}

int run_info2(kit::TRANSACTION* tp) {
  const PopulationBlock& ps = population;
  shell::shared_set_axis(bars_form.xaxis);
  if (tp->cur_fld >= 4 || !bars_form.view) {
    return 1;
  }
  std::optional<RunInfoView> view = run_info_shared(bars_form.nbr);
  if (!view) {
    return 1;
  }
  population_sort(view->axis);
  run_info_replace(bars_form.whinb, std::min(ps.num_sp + 1, kRunInfoRows), 24, *tp, *view);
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
