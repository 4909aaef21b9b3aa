// Stand-ins for the menu commands whose subsystems are not built yet, so the
// menu works end to end. Each runs the command-form pattern with the run
// directory (where the command has one) and answers Ctrl-Enter with an error
// window. The owner of a command deletes its block when defining the command.
#include "shell/command_form.h"
#include "shell/fields.h"
#include "shell/menu_commands.h"
#include "shell/windows.h"

namespace {

constexpr const char* kNotBuilt = "not built yet";

int directory_field_chk(kit::TRANSACTION* tp) {
  return tp->cur_fld == 0 ? shell::directory_chk(shell::directory) : 1;
}

shell::CommandForm pending_form(const char* title, bool with_directory) {
  shell::CommandForm form;
  form.title = title;
  if (with_directory) {
    form.fields = {shell::text_field("directory  =", 39, &shell::directory)};
    form.check = directory_field_chk;
  }
  form.analysis = [] { shell::wierror(2, 45, kNotBuilt); };
  return form;
}

}  // namespace

// --- Run Info (summary) ---
namespace summary {
int govrarunc() {
  static int first = 1;
  static shell::CommandForm form = [] {
    shell::CommandForm f = pending_form("run info", true);
    f.first = &first;
    f.defaults = [] { shell::directory = shell::kDefaultDirectory; };
    return f;
  }();
  return shell::command_form(form);
}
}  // namespace summary

// --- Fragment (summary) ---
namespace summary {
int fragment() {
  static int first = 1;
  static shell::CommandForm form = [] {
    shell::CommandForm f = pending_form("fragment", true);
    f.first = &first;
    f.defaults = [] { shell::directory = shell::kDefaultDirectory; };
    return f;
  }();
  return shell::command_form(form);
}
}  // namespace summary
