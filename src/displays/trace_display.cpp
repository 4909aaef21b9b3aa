// The trajectory of two size classes: counts from the first event read,
// scaled by the classes' peaks in the whole-run block. The path is drawn
// one segment per event of either class; the time label is redrawn only
// when a new million starts. Lower plot bounds are taken as 0: Trace has no
// range file, and another command's bounds would shift its path.
#include <cstdio>
#include <cstring>

#include "displays/display_pace.h"
#include "displays/event_stream.h"
#include "displays/messages.h"
#include "displays/trace.h"
#include "graphics/graphics.h"
#include "graphics/world.h"
#include "platform/device/device.h"

namespace displays {

namespace {

bool matches(const rundata::last_out& lo, const TraceClass& c) {
  return lo.size == c.size && (!shell::shared.genotypes || c.label == lo.label);
}

float scaled(float v, float length) {
  return v / (length != 0 ? length : 1.0f);
}

// A label at x in the room up to x + room. In the text size of the display
// when it fits there, else in the 8-pixel font, in which every count of the
// 16-bit fields fits: a label is never cut off or run into its neighbour.
void put_label(int x, int y, int room, const char* text, int size) {
  const int width = static_cast<int>(std::strlen(text)) * 8 * size;
  if (size > 1 && width > room) {
    device::settextstyle(0, 0, 1);
    device::outtextxy(x, y, text);
    device::settextstyle(0, 0, size);
    return;
  }
  device::outtextxy(x, y, text);
}

void label_line(const tracest& tr,
                const TraceClass& cx,
                const TraceClass& cy,
                int lettercolor,
                int text_size) {
  const graphics::PlotState& pl = graphics::plot;
  int lbd = tr.lbd;
  int tbd = tr.tbd;
  device::setcolor(lettercolor);
  device::outtextxy(lbd, tbd, "T = 0");
  char x[48];
  char y[48];
  bool inst = shell::shared.inst != 0 && shell::shared.pop == 0;
  bool g = shell::shared.genotypes != 0;
  const char* lx = cx.label.c_str();
  const char* ly = cy.label.c_str();
  if (!inst && g) {
    std::snprintf(x, sizeof x, "Xp(%d%s)=%d", cx.size, lx, static_cast<int>(pl.xlpl));
    std::snprintf(y, sizeof y, "Yp(%d%s)=%d", cy.size, ly, static_cast<int>(pl.ylpl));
  } else if (!inst) {
    std::snprintf(x, sizeof x, "Xp(%i)=%i", cx.size, static_cast<int>(pl.xlpl));
    std::snprintf(y, sizeof y, "Yp(%i)=%i", cy.size, static_cast<int>(pl.ylpl));
  } else if (g) {
    std::snprintf(x, sizeof x, "Xi(%d%s)=%ld", cx.size, lx, static_cast<long>(pl.xlpl));
    std::snprintf(y, sizeof y, "Yi(%d%s)=%ld", cy.size, ly, static_cast<long>(pl.ylpl));
  } else {
    std::snprintf(x, sizeof x, "Xi(%i)=%ld", cx.size, static_cast<long>(pl.xlpl));
    std::snprintf(y, sizeof y, "Yi(%i)=%ld", cy.size, static_cast<long>(pl.ylpl));
  }
  const int x_at = lbd + 165;
  const int y_at = lbd + 410;
  put_label(x_at, tbd, y_at - x_at, x, text_size);
  put_label(y_at, tbd, static_cast<int>(graphics::screen.x_res) - y_at, y, text_size);
}

// The class a size field names; a text without a size names no class.
TraceClass class_of(const std::string& text) {
  return trace_parse_class(text, shell::shared.genotypes).value_or(TraceClass{-1, {}});
}

}  // namespace

std::string trace_replay(const TraceValues& v, const DisplayDriver& driver) {
  graphics::PlotState& pl = graphics::plot;
  shell::shared.ifile = v.ifile;
  shell::shared.genotypes = v.genotypes;
  population_set_axis(v.axes);
  trace_set_shrink(v.shrink);
  if (!population_open_summary(v.directory)) {
    return msg::kRunInfoNotFound;
  }
  if (std::string refusal = population_summary_refusal(); !refusal.empty()) {
    population_close_summary();
    return refusal;
  }
  double span_start = 0, span_end = 0;
  population_time_span(span_start, span_end);
  const tracest tr = tracest_setup(graphics::screen.y_res);
  shell::shared.udisplay = 0;
  int count = 0;
  species_array_setup(&count, v.bars);
  population_close_summary();
  // Parsed once the summary has said whether the run has genotypes.
  const TraceClass cx = class_of(v.gen_x);
  const TraceClass cy = class_of(v.gen_y);
  bool inst = shell::shared.inst != 0 && shell::shared.pop == 0;
  for (int i = 0; i < population.num_sp; ++i) {
    const species& s = population.sp[i];
    bool g = shell::shared.genotypes != 0;
    if (s.size == cx.size && (!g || cx.label == s.label)) {
      pl.xlpl = inst ? static_cast<float>(s.min) : s.max;
    }
    if (s.size == cy.size && (!g || cy.label == s.label)) {
      pl.ylpl = inst ? static_cast<float>(s.min) : s.max;
    }
  }
  // Trace moves its clock only at fragment headers, which come between
  // batches: headless, the events may always be decoded ahead.
  EventStream replay(driver.batch && driver.decode_ahead);
  if (!replay.open(v.directory, v.ifile)) {
    return msg::kRunFileNotFound;
  }
  replay.set_clock(population.block_ctime, population.block_time);
  device::setgraphmode(graphics::screen.graphics_mode);
  int lettercolor = device::getmaxcolor();
  int linecolor = lettercolor > 1 ? lettercolor - 1 : lettercolor;
  int text_size = 1;
  if (graphics::screen.y_res == 480) {
    text_size = 2;
    device::settextstyle(0, 0, 2);
  } else if (graphics::screen.y_res == 200) {
    device::settextstyle(0, 0, 1);
  }
  label_line(tr, cx, cy, lettercolor, text_size);
  device::setcolor(linecolor);
  if (!driver.batch) {
    display_pace_start(span_start, span_end);
  }
  graphics::point p;
  int num_x = 0;
  int num_y = 0;
  bool first_point = true;
  unsigned long otime = 0;
  FrameSchedule frames = display_frames(driver, span_start, span_end);
  for (;;) {
    rundata::Step step = replay.next();
    if (step == rundata::Step::kEnd) {
      break;
    }
    if (step == rundata::Step::kHeader) {
      replay.skip_header();
      continue;
    }
    const rundata::last_out& lo = replay.event();
    if (lo.ctime > otime) {
      int x = tr.lbd + tr.bti * tr.csz;
      device::setfillstyle(device::SOLID_FILL, 0);
      device::setcolor(lettercolor);
      device::bar(x, tr.tbd, x + tr.tim * tr.csz, tr.tbd + tr.csz);
      device::outtextxy(x, tr.tbd, population_time_label(lo.ctime).c_str());
      device::setcolor(linecolor);
      graphics::sline(&p);
      otime = lo.ctime;
    }
    bool in_x = matches(lo, cx);
    bool in_y = matches(lo, cy);
    int step_count = lo.bd == 'b' ? 1 : (lo.bd == 'd' ? -1 : 0);
    if (in_x) {
      num_x += step_count;
    }
    if (in_y) {
      num_y += step_count;
    }
    if (in_x || in_y) {
      float vx = static_cast<float>(num_x);
      float vy = static_cast<float>(num_y);
      if (inst) {
        vx *= static_cast<float>(cx.size);
        vy *= static_cast<float>(cy.size);
      }
      p.x = scaled(vx, pl.xlpl);
      p.y = scaled(vy, pl.ylpl);
      if (driver.data != nullptr) {
        driver.data->trace_point(std::uint64_t{lo.ctime} * 1000000u + lo.time, num_x, num_y);
      }
      if (first_point) {
        graphics::sline(&p);
        first_point = false;
      } else {
        graphics::cline(&p);
      }
    }
    const double clock = lo.ctime + lo.time / 1e6;
    display_count_event(driver, frames, clock);
    if (display_poll(driver, clock)) {
      break;
    }
  }
  // The path as far as the series could be read, then why it stopped there.
  const std::string failure = replay.failed() ? replay.error() : std::string();
  replay.close();
  display_finish(driver);
  return failure;
}

void trac() {
  const TraceValues v = trace_values();
  display_at_console(
      [&v](const std::string&, const DisplayDriver& driver) { return trace_replay(v, driver); });
}

}  // namespace displays
