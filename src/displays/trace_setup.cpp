// Trace set-up rules; the form and the display use them.
#include "displays/trace_setup.h"

#include <cstdio>

#include "graphics/world.h"

namespace displays {

TraceState trace_state;

void trace_reset() {
  trace_state = TraceState{};
}

void tracest_setup(float y_res) {
  if (y_res == 480) {
    trace_state.tr = {16, 10, 10, 4, 4};
  } else if (y_res == 200) {
    trace_state.tr = {8, 10, 5, 4, 4};
  }
}

namespace {

std::string class_text(int size, const std::string& label) {
  char buf[32];
  if (shell::shared.genotypes) {
    std::snprintf(buf, sizeof buf, "%d%s", size, label.c_str());
  } else {
    std::snprintf(buf, sizeof buf, "%d", size);
  }
  return buf;
}

void parse_class(const std::string& text, int& size, std::string& label) {
  int s = 0;
  char lab[32];
  int n = std::sscanf(text.c_str(), "%d%31s", &s, lab);
  if (n >= 1) {
    size = s;
  }
  if (n == 2 && shell::shared.genotypes) {
    label.assign(lab, 0, 3);
  }
}

}  // namespace

void trace_propose() {
  TraceState& t = trace_state;
  const species* ex = &population.sp[0];
  const species* ey = &population.sp[1];
  if (ex->size < 57 && ey->size > 56) {
    std::swap(ex, ey);
  }
  t.siz_x = ex->size, t.lab_x = ex->label;
  t.siz_y = ey->size, t.lab_y = ey->label;
  t.gen_x = class_text(t.siz_x, t.lab_x);
  t.gen_y = class_text(t.siz_y, t.lab_y);
}

void trace_set_shrink(float shrink) {
  shell::shared.shrink = shrink;
  graphics::PlotState& pl = graphics::plot;
  pl.xln = pl.yln = shrink;
  pl.xo = (1 - shrink) / 2;
  pl.yo = 1 - shrink;
}

void trace_parse_sizes() {
  parse_class(trace_state.gen_x, trace_state.siz_x, trace_state.lab_x);
  parse_class(trace_state.gen_y, trace_state.siz_y, trace_state.lab_y);
}

}  // namespace displays
