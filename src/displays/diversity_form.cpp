// The Diversity form: six text fields, the checks with their own messages
// and position, and the menu of the eight variables that opens when the
// cursor enters the x or y field; dKeySim types the chosen name into the
// field and then replays the key that brought the cursor there.

#include "displays/diversity.h"
#include "displays/messages.h"
#include "displays/population.h"
#include "graphics/world.h"
#include "platform/files/paths.h"
#include "platform/kit/kit.h"
#include "shell/command_form.h"
#include "shell/fields.h"
#include "shell/pick_list.h"
#include "shell/windows.h"

namespace displays {

namespace {

// The form's own values (the others are shell::shared), which live for the
// program run, and the variable menu's state between the choice and the
// replayed key.
struct DiversityFormState {
  int first = 1;                                   // the command's first use is still to come
  std::string x_var = "Time";                      // variable on the x-axis
  std::string y_var = "GenoDiv";                   // variable on the y-axis
  std::string datafile = rundata::kDivDataFirst;   // first file of the data series
  std::string rangefile = rundata::kDivRangeName;  // plot bounds per variable
  std::string shrink_text;                         // the shrink factor as the form edits it ("%g")
  unsigned key = 0;                                // the key that brought the cursor into the field
  const char* SimInput = nullptr;                  // characters of the chosen name still to type
};
DiversityFormState diversity_form;

void run_plot() {
  shell::shared_read_shrink(diversity_form.shrink_text);
  divers();
}

}  // namespace

void divers() {
  // The g key's dump never writes over a file of the run the forms name.
  const shell::SharedFields& f = shell::shared;
  DiversityResult r = diversity_replay(
      diversity_values(), display_console(rundata::series_inputs(f.directory, f.ifile)));
  shell::shared.genotypes = r.genotypes.value_or(shell::shared.genotypes);
  if (!r.text.empty()) {
    shell::wierror(r.row, r.col, r.text.c_str());
  }
}

DiversityValues diversity_values() {
  const DiversityFormState& f = diversity_form;
  return {shell::shared.directory, f.x_var, f.y_var, f.datafile, f.rangefile, shell::shared.shrink};
}

int RunInfoChk(kit::TRANSACTION* tp) {
  return shell::refusal_chk(diversity_check(diversity_values(), tp->cur_fld));
}

unsigned dKeySim(kit::FIELD*, kit::TRANSACTION* tp) {
  return shell::pick_typed_key(diversity_form.SimInput, diversity_form.key, tp);
}

int dFieldSet(kit::TRANSACTION* tp) {
  if (tp->cur_fld != 1 && tp->cur_fld != 2) {
    tp->inp_get = kit::vgetkey;
    return 0;
  }
  diversity_form.key = static_cast<unsigned>(tp->thiskey);
  auto menu = shell::pick_menu();
  for (int n = 1; n <= kDivVariables; ++n) {
    const DivVariable& v = div_variable(n);
    kit::mnuaditm(v.name, v.description, v.letter[0], 0, nullptr, menu.get(), nullptr);
  }
  if (kit::MENUITEM* item = kit::mnudo(menu.get(), nullptr)) {
    // The names are static texts, so the pointer outlives the menu.
    diversity_form.SimInput = div_variable(setxy(item->item0.c_str())).name;
    tp->inp_get = dKeySim;
  }
  kit::mnudel(menu);
  return 0;
}

int diverse() {
  static shell::CommandForm form = [] {
    shell::CommandForm f;
    f.title = "diversity";
    f.cols = 55;
    f.first = &diversity_form.first;
    f.defaults = [] {
      DiversityFormState& d = diversity_form;
      d.x_var = "Time", d.y_var = "GenoDiv";
      d.datafile = rundata::kDivDataFirst, d.rangefile = rundata::kDivRangeName;
      shell::shared.shrink = 1;
      plot_view_defaults();
    };
    f.before_pass = [](shell::CommandForm&) {
      diversity_form.shrink_text = shell::shared_shrink_text();
    };
    f.fields = {
        shell::text_field("directory  =", 40, &shell::shared.directory),
        shell::text_field("x var      =", 8, &diversity_form.x_var, true),
        shell::text_field("y var      =", 8, &diversity_form.y_var, true),
        shell::text_field("data file  =", 12, &diversity_form.datafile),
        shell::text_field("range file =", 12, &diversity_form.rangefile),
        shell::text_field("shrink factor =", 4, &diversity_form.shrink_text, true),
    };
    f.check = RunInfoChk;
    f.on_field = dFieldSet;
    f.analysis = run_plot;
    return f;
  }();
  return shell::command_form(form);
}

}  // namespace displays
