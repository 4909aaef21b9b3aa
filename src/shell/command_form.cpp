// The command-form loop. The form and its windows are built anew on every
// pass, so after an analysis the form shows the values as they were left.
#include "shell/command_form.h"

#include <algorithm>
#include <utility>

#include "shell/windows.h"

namespace shell {

// Runs an input form again and again until the read returns nonzero. The field makers pair a kit
// type with a pointer to the caller's variable, which must stay valid while the form runs. Each
// pass lets before_pass act, builds the fields, lets prepare adjust them, reads, and then calls
// on_close and analysis.
FormField int_field(std::string prompt, int width, int* data, bool refresh) {
  return FormField{kit::kFieldInt, std::move(prompt), width, data, refresh};
}

FormField double_field(std::string prompt, int width, double* data, bool refresh) {
  return FormField{kit::kFieldDouble, std::move(prompt), width, data, refresh};
}

FormField text_field(std::string prompt, int width, std::string* data, bool refresh) {
  return FormField{kit::kFieldString, std::move(prompt), width, data, refresh};
}

FormField yes_no_field(std::string prompt, int* data, bool refresh) {
  return FormField{kit::kFieldYesNo, std::move(prompt), 1, data, refresh};
}

int command_form(CommandForm& form) {
  // Clearing the flag makes defaults run once; later calls keep the values.
  if (form.first != nullptr && *form.first != 0) {
    *form.first = 0;
    if (form.defaults) {
      form.defaults();
    }
  }
  if (form.on_entry) {
    form.on_entry();
  }
  for (;;) {
    if (form.before_pass) {
      form.before_pass(form);
    }
    // Counted after before_pass, so fields that hook adds or removes are taken into account.
    const int n = static_cast<int>(form.fields.size());
    // Without a set height, five fields give five rows, and none still gives one.
    const int rows = form.rows > 0 ? form.rows : std::max(n, 1);
    const int w = wigen(form.row, form.col, rows, form.cols, kit::kFrameDouble, form.title);
    auto tp = kit::vpreload(n, 0, nullptr);
    for (int i = 0; i < n; ++i) {
      tp->def[i].use_ext = 1;
    }
    for (int i = 0; i < n; ++i) {
      const FormField& f = form.fields[i];
      kit::vdeffld(tp.get(), i, f.type, i, 1, f.prompt.c_str(), -1, f.width, nullptr, f.data, 0);
      tp->def[i].refresh = f.refresh ? 1 : 0;
    }
    tp->fld_valfn = form.check;
    tp->fld_valid = form.accepted;
    tp->fld_setfn = form.on_field;
    if (form.prepare) {
      form.prepare(*tp, w);
    }
    const int wi = wiinv(form.inst_row, form.inst_col, form.instructions);
    kit::visible(w, 1, 1);
    const int result = kit::vread(tp.get(), w, 1);
    kit::vdelete(w, 0);
    kit::vdelete(wi, 0);
    if (form.on_close) {
      form.on_close();
    }
    // Tested after on_close, which therefore runs on leaving too; analysis runs only on 0.
    if (result != 0) {
      return 1;
    }
    if (form.analysis) {
      form.analysis();
    }
  }
}

}  // namespace shell
