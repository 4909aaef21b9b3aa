// vread: the loop that moves between fields and edits them. Leaving a field
// stores its text, runs fld_valfn (0 keeps the cursor there) and fld_valid;
// entering one runs fld_setfn and then loads the field's text, so a callback
// that rewrites a variable is shown. After every callback the fields marked
// refresh are redisplayed. Ctrl-Enter ends only once the field under the
// cursor has passed its check, so a form never runs with a refused value.
// The program's quit key (kit_set_quit) ends the program from a form too.
#include "platform/kit/forms.h"

#include <algorithm>

#include "platform/console/keys.h"
#include "platform/kit/field_edit.h"
#include "platform/kit/windows.h"

namespace kit {

VdeColours vde_curr;

namespace {

namespace keys = console::keys;

int input_col(const FIELD& f) {
  return f.fcol == -1 ? f.pcol + static_cast<int>(f.prompt.size()) : f.fcol;
}

void draw_field(const TRANSACTION& tp, int i, bool selected, const std::string& text) {
  const FIELD& f = tp.def[i];
  vratputs(tp.window, f.row, f.pcol, selected ? vde_curr.prm_sel[0] : vde_curr.prm_norm[0],
           f.prompt);
  std::string shown = text.substr(0, f.width);
  shown.resize(f.width, ' ');
  vratputs(tp.window, f.row, input_col(f), selected ? vde_curr.fld_sel[0] : vde_curr.fld_norm[0],
           shown);
}

void draw_current(TRANSACTION& tp) {
  const FIELD& f = tp.def[tp.cur_fld];
  draw_field(tp, tp.cur_fld, true, tp.text);
  lcurset(tp.window, f.row, input_col(f) + std::min(tp.pos, std::max(f.width - 1, 0)));
}

// The defined field after (step 1) or before (step -1) from, round the ends.
int neighbour(const TRANSACTION& tp, int from, int step) {
  const int n = static_cast<int>(tp.def.size());
  for (int k = 1; k <= n; ++k) {
    const int i = ((from + step * k) % n + n) % n;
    if (tp.def[i].defined) {
      return i;
    }
  }
  return from;
}

void enter(TRANSACTION& tp, int i, int key) {
  tp.cur_fld = i;
  tp.thiskey = key;
  if (tp.fld_setfn != nullptr) {
    tp.fld_setfn(&tp);
    vfldrfsh(&tp);
  }
  const FIELD& f = tp.def[i];
  tp.text = field_text(f);
  tp.pos = 0;
  tp.fresh = f.use_ext == 1;
  tp.editing = true;
  draw_current(tp);
}

// Stores the field under the cursor and runs its checks; false keeps the
// cursor in it.
bool leave(TRANSACTION& tp) {
  const int i = tp.cur_fld;
  const FIELD& f = tp.def[i];
  tp.editing = false;
  field_store(f, tp.text);
  tp.text = field_text(f);
  tp.pos = std::min<int>(tp.pos, tp.text.size());
  draw_field(tp, i, false, tp.text);
  if (tp.fld_valfn != nullptr) {
    const int ok = tp.fld_valfn(&tp);
    tp.cur_fld = i;
    vfldrfsh(&tp);
    if (ok == 0) {
      tp.text = field_text(f);
      tp.pos = std::min<int>(tp.pos, tp.text.size());
      tp.fresh = false;
      tp.editing = true;
      draw_current(tp);
      return false;
    }
  }
  if (tp.fld_valid != nullptr) {
    tp.fld_valid(&tp);
    tp.cur_fld = i;
    vfldrfsh(&tp);
  }
  return true;
}

}  // namespace

unsigned vgetkey(FIELD*, TRANSACTION*) {
  return static_cast<unsigned>(getkey());
}

std::unique_ptr<TRANSACTION> vpreload(int n, int, std::nullptr_t) {
  auto tp = std::make_unique<TRANSACTION>();
  tp->def.resize(std::max(n, 0));
  return tp;
}

void vdeffld(TRANSACTION* tp,
             int i,
             int type,
             int row,
             int pcol,
             const char* prompt,
             int fcol,
             int width,
             const char*,
             void* data,
             int) {
  if (tp == nullptr || i < 0 || i >= static_cast<int>(tp->def.size()) || data == nullptr) {
    return;
  }
  FIELD& f = tp->def[i];
  f.defined = true;
  f.type = type;
  f.row = row;
  f.pcol = pcol;
  f.prompt = prompt != nullptr ? prompt : "";
  f.fcol = fcol;
  f.width = std::max(width, 1);
  f.data = data;
}

void vfldrfsh(TRANSACTION* tp) {
  if (tp == nullptr || tp->window == -1) {
    return;
  }
  for (int i = 0; i < static_cast<int>(tp->def.size()); ++i) {
    const FIELD& f = tp->def[i];
    if (!f.defined || f.refresh != 1) {
      continue;
    }
    if (tp->editing && i == tp->cur_fld) {
      tp->text = field_text(f);
      tp->pos = std::min<int>(tp->pos, tp->text.size());
      draw_current(*tp);
    } else {
      draw_field(*tp, i, false, field_text(f));
    }
  }
}

int vread(TRANSACTION* tp, int w, int) {
  tp->window = w;
  tp->editing = false;
  for (int i = 0; i < static_cast<int>(tp->def.size()); ++i) {
    if (tp->def[i].defined) {
      draw_field(*tp, i, false, field_text(tp->def[i]));
    }
  }
  const auto first =
      std::find_if(tp->def.begin(), tp->def.end(), [](const FIELD& f) { return f.defined; });
  const bool any = first != tp->def.end();
  if (any) {
    enter(*tp, static_cast<int>(first - tp->def.begin()), 0);
    show_cursor(true);
  }
  int result = 0;
  for (;;) {
    FIELD* fp = any ? &tp->def[tp->cur_fld] : nullptr;
    const int key = static_cast<int>(tp->inp_get(fp, tp));
    kit_quit_if(key);
    if (key == keys::kEsc) {
      result = 1;
      break;
    }
    if (!any) {
      if (key == keys::kCtrlEnter || key == keys::kF10) {
        break;
      }
      continue;
    }
    if (key == keys::kCtrlEnter || key == keys::kF10) {
      if (leave(*tp)) {
        break;
      }
      continue;
    }
    int step = 0;
    if (key == keys::kDown || key == keys::kEnter || key == keys::kTab) {
      step = 1;
    } else if (key == keys::kUp || key == keys::kShiftTab) {
      step = -1;
    }
    if (step != 0) {
      const int from = tp->cur_fld;
      if (leave(*tp)) {
        enter(*tp, neighbour(*tp, from, step), key);
      }
      continue;
    }
    FieldEdit e{tp->text, tp->pos, tp->fresh};
    const FIELD& f = tp->def[tp->cur_fld];
    if (field_edit_key(e, f.type, f.width, key) == EditResult::kRefused) {
      vbeep();
    }
    tp->text = e.text;
    tp->pos = e.pos;
    tp->fresh = e.fresh;
    draw_current(*tp);
  }
  if (any) {
    draw_field(*tp, tp->cur_fld, false, result == 0 ? tp->text : field_text(tp->def[tp->cur_fld]));
  }
  tp->editing = false;
  show_cursor(false);
  return result;
}

}  // namespace kit
