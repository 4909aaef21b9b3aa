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

// The variable menu's state between the choice and the replayed key.
struct DiversityFormState {
  unsigned key = 0;                // the key that brought the cursor into the field
  const char* SimInput = nullptr;  // characters of the chosen name still to type
  std::string shrink_text;         // the shrink factor as the form edits it ("%g")
};
DiversityFormState diversity_form;

// Diversity shows its refusals lower and further left than the other forms.
void refuse(const char* format, const std::string& arg) {
  shell::wierror(11, 10, diversity_message(format, arg));
}

int file_field_chk(const std::string& name) {
  std::string shown;
  if (!diversity_file_opens(shell::shared.directory, name, shown)) {
    refuse(msg::kFileOrPathNotFound, shown);
    return 0;
  }
  return 1;
}

void run_plot() {
  population_read_shrink(diversity_form.shrink_text);
  diversity_set_shrink(shell::shared.shrink);
  divers();
}

}  // namespace

int RunInfoChk(kit::TRANSACTION* tp) {
  switch (tp->cur_fld) {
    case 0:
      if (!files::directory_exists(shell::shared.directory)) {
        refuse(msg::kDivDirectoryNotFound, shell::shared.directory);
        return 0;
      }
      return 1;
    case 3:
      return file_field_chk(diversity.datafile);
    case 4:
      return file_field_chk(diversity.rangefile);
    default:
      return 1;
  }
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
    f.first = &diversity.first;
    f.defaults = [] {
      DiversityState& d = diversity;
      d.x_var = "Time", d.y_var = "GenoDiv";
      d.datafile = rundata::kDivDataFirst, d.rangefile = rundata::kDivRangeName;
      shell::shared.shrink = 1;
      plot_view_defaults();
    };
    f.before_pass = [](shell::CommandForm&) {
      diversity_form.shrink_text = population_shrink_text();
    };
    f.fields = {
        shell::text_field("directory  =", 40, &shell::shared.directory),
        shell::text_field("x var      =", 8, &diversity.x_var, true),
        shell::text_field("y var      =", 8, &diversity.y_var, true),
        shell::text_field("data file  =", 12, &diversity.datafile),
        shell::text_field("range file =", 12, &diversity.rangefile),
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
