// The command-form pattern that every menu command runs: on first use store
// the defaults, then loop: open the form window (double frame) and the
// instruction line, read the form; Esc removes both and returns to the menu,
// Ctrl-Enter removes both, runs the analysis and shows the form again. A
// command gives only what is its own, in a CommandForm; see command_form().
//
//   int fragment() {
//     static shell::CommandForm form = [] {
//       shell::CommandForm f;
//       f.title = "fragment";
//       f.row = 3; f.col = 1; f.cols = 54;
//       f.fields = {shell::text_field("directory  =", 39, &shell::shared.directory),
//                   shell::text_field("input file =", 12, &ifile)};
//       f.first = &first;
//       f.defaults = [] { shell::shared.directory = shell::kDefaultDirectory; ifile = "break.1"; };
//       f.check = frag_chk;        // int frag_chk(kit::TRANSACTION*)
//       f.analysis = make_fragment;
//       return f;
//     }();
//     return shell::command_form(form);
//   }
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "platform/kit/forms.h"

namespace shell {

// One field of a command form: on row i of the window, prompt from column 1,
// input area right after it.
struct FormField {
  int type = kit::kFieldString;
  std::string prompt;
  int width = 1;
  void* data = nullptr;  // the variable, of the type's kind (kit/forms.h)
  bool refresh = false;  // redisplayed after callbacks
};

FormField int_field(std::string prompt, int width, int* data, bool refresh = false);
FormField double_field(std::string prompt, int width, double* data, bool refresh = false);
FormField text_field(std::string prompt, int width, std::string* data, bool refresh = false);
FormField yes_no_field(std::string prompt, int* data, bool refresh = false);

inline constexpr const char* kFormInstructions =
    "\x1e\x1f, or Enter to select; Esc to exit; Ctrl-Enter to run";

struct CommandForm {
  std::string title;
  int row = 3;  // window position
  int col = 1;
  int cols = 54;  // window width
  int rows = 0;   // window height; 0: one row per field
  std::vector<FormField> fields;
  int* first = nullptr;            // the command's first-use flag, cleared on first use
  std::function<void()> defaults;  // stores the defaults on first use
  std::function<void()> on_entry;  // every time the command is chosen, after the defaults
  std::function<void(CommandForm&)> before_pass;          // before each pass (may rebuild fields)
  kit::FieldFn check = nullptr;                           // fld_valfn
  kit::FieldFn accepted = nullptr;                        // fld_valid
  kit::FieldFn on_field = nullptr;                        // fld_setfn
  std::function<void(kit::TRANSACTION&, int w)> prepare;  // before vread: more callbacks, texts
  std::function<void()> on_close;  // after the form's windows are removed, both ways out
  std::function<void()> analysis;  // on Ctrl-Enter, with the form's values
  int inst_row = 23;               // the instruction line
  int inst_col = 13;
  std::string instructions = kFormInstructions;
};

// Runs the pattern until Esc; returns 1, the menu action's result.
int command_form(CommandForm& form);

}  // namespace shell
