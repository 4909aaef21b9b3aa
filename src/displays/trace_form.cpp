// The Trace form: seven fields, the "run info" window with the proposal of
// two classes from the whole-run block, and the pick list of the axis field,
// whose choice is typed into the field by KeySim followed by the key that
// brought the cursor there.

#include "displays/bars.h"
#include "displays/run_info_window.h"
#include "displays/trace.h"
#include "graphics/world.h"
#include "platform/kit/kit.h"
#include "shell/command_form.h"
#include "shell/fields.h"
#include "shell/pick_list.h"
#include "shell/windows.h"

namespace displays {

namespace {

// The Trace form's own values (the others are shell::shared); they live for
// the program run.
struct TraceState {
  int first = 1;                // the command's first use is still to come
  std::string gen_x = "80aaa";  // text of the x size field: size, then label with genotypes
  std::string gen_y = "45aaa";  // text of the y size field
  std::string axes = "pop";     // text of the axis field, "pop" or "inst"
  std::string shrink_text;      // the shrink factor as the form edits it ("%g")
};
TraceState trace_state;

// The pick list's state between the choice and the replayed key.
struct TraceFormState {
  unsigned key = 0;                 // the key that brought the cursor into the axis field
  const char* sim_input = nullptr;  // characters of the choice still to type
  std::string chosen;               // the chosen item's text
  int whinf = -1;                   // the "run info" window while the form is edited
};
TraceFormState trace_form;

constexpr int kAxisField = 4;

void close_run_info_window() {
  run_info_close(trace_form.whinf);
}

void run_trace() {
  shell::shared_read_shrink(trace_state.shrink_text);
  trac();
}

}  // namespace

TraceValues trace_values() {
  const TraceState& t = trace_state;
  const shell::SharedFields& f = shell::shared;
  return {f.directory, f.ifile,     t.gen_x,           t.gen_y, t.axes,
          f.shrink,    f.genotypes, bars_form_count(), {},      0};
}

void trac() {
  const TraceValues v = trace_values();
  shell::shared_set_axis(v.axes);
  display_at_console(
      rundata::series_inputs(shell::shared.directory, shell::shared.ifile),
      [&v](const DisplayDriver& driver) { return keep_learned(trace_replay(v, driver)); });
}

int run_info_chk(kit::TRANSACTION* tp) {
  return shell::refusal_chk(trace_check(trace_values(), tp->cur_fld));
}

int run_info(kit::TRANSACTION* tp) {
  PopulationBlock& ps = population;
  shell::shared_set_axis(trace_state.axes);
  if (tp->cur_fld == 2 || tp->cur_fld == 3) {
    return 1;  // a size typed by the user is never overwritten
  }
  std::optional<RunInfoView> view = run_info_shared(bars_form_count());
  if (!view) {
    return 1;
  }
  ps.num_sp = std::min(ps.num_sp, 22);
  run_info_replace(trace_form.whinf, ps.num_sp + 1, 23, *tp, *view);
  TraceProposal proposed = trace_propose(view->genotypes);
  trace_state.gen_x = proposed.gen_x;
  trace_state.gen_y = proposed.gen_y;
  kit::vfldrfsh(tp);
  return 1;
}

unsigned KeySim(kit::FIELD*, kit::TRANSACTION* tp) {
  return shell::pick_typed_key(trace_form.sim_input, trace_form.key, tp);
}

int FieldSet(kit::TRANSACTION* tp) {
  if (tp->cur_fld != kAxisField) {
    tp->inp_get = kit::vgetkey;
    return 0;
  }
  trace_form.key = static_cast<unsigned>(tp->thiskey);
  auto menu = shell::pick_menu();
  kit::mnuaditm("pop", "display by population size   ", 'P', 0, nullptr, menu.get(), nullptr);
  kit::mnuaditm("inst", "display by instruction number", 'I', 0, nullptr, menu.get(), nullptr);
  if (kit::MENUITEM* item = kit::mnudo(menu.get(), nullptr)) {
    trace_form.chosen = item->item0;
    trace_form.sim_input = trace_form.chosen.c_str();
    tp->inp_get = KeySim;
  }
  kit::mnudel(menu);
  return 0;
}

int trace() {
  static shell::CommandForm form = [] {
    shell::CommandForm f;
    f.title = "trace";
    f.cols = 55;
    f.first = &trace_state.first;
    f.defaults = [] {
      TraceState& t = trace_state;
      shell::shared.ifile = "break.1";
      t.gen_x = "80aaa", t.gen_y = "45aaa";
      shell::shared.pop = 0, shell::shared.inst = 1;
      shell::shared.genotypes = 1;
      shell::shared.shrink = 1;
      plot_view_defaults();
    };
    f.on_entry = [] {
      trace_state.axes = "pop";
      shell::shared.udisplay = 0;
      trace_state.shrink_text = shell::shared_shrink_text();
    };
    f.fields = {
        shell::text_field("directory  =", 40, &shell::shared.directory),
        shell::text_field("input file =", 12, &shell::shared.ifile),
        shell::text_field("x size     =", 8, &trace_state.gen_x, true),
        shell::text_field("y size     =", 8, &trace_state.gen_y, true),
        shell::text_field("axis (pop,inst)    =", 4, &trace_state.axes),
        shell::text_field("shrink factor      =", 4, &trace_state.shrink_text),
        shell::yes_no_field("separate genotypes =", &shell::shared.genotypes, true),
    };
    f.check = run_info_chk;
    f.accepted = run_info;
    f.on_field = FieldSet;
    f.on_close = close_run_info_window;
    f.analysis = run_trace;
    return f;
  }();
  return shell::command_form(form);
}

}  // namespace displays
