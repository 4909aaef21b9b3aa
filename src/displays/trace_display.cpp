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

bool matches(const rundata::last_out& lo, int size, const std::string& label) {
  return lo.size == size && (!shell::shared.genotypes || label == lo.label);
}

float scaled(float v, float length) {
  return v / (length != 0 ? length : 1.0f);
}

void label_line(int lettercolor) {
  const TraceState& t = trace_state;
  const graphics::PlotState& pl = graphics::plot;
  int lbd = t.tr.lbd;
  int tbd = t.tr.tbd;
  device::setcolor(lettercolor);
  device::outtextxy(lbd, tbd, "T = 0");
  char x[48];
  char y[48];
  bool inst = shell::shared.inst != 0 && shell::shared.pop == 0;
  bool g = shell::shared.genotypes != 0;
  const char* lx = t.lab_x.c_str();
  const char* ly = t.lab_y.c_str();
  if (!inst && g) {
    std::snprintf(x, sizeof x, "Xp(%d%s)=%d", t.siz_x, lx, static_cast<int>(pl.xlpl));
    std::snprintf(y, sizeof y, "Yp(%d%s)=%d", t.siz_y, ly, static_cast<int>(pl.ylpl));
  } else if (!inst) {
    std::snprintf(x, sizeof x, "Xp(%i)=%i", t.siz_x, static_cast<int>(pl.xlpl));
    std::snprintf(y, sizeof y, "Yp(%i)=%i", t.siz_y, static_cast<int>(pl.ylpl));
  } else if (g) {
    std::snprintf(x, sizeof x, "Xi(%d%s)=%ld", t.siz_x, lx, static_cast<long>(pl.xlpl));
    std::snprintf(y, sizeof y, "Yi(%d%s)=%ld", t.siz_y, ly, static_cast<long>(pl.ylpl));
  } else {
    std::snprintf(x, sizeof x, "Xi(%i)=%ld", t.siz_x, static_cast<long>(pl.xlpl));
    std::snprintf(y, sizeof y, "Yi(%i)=%ld", t.siz_y, static_cast<long>(pl.ylpl));
  }
  device::outtextxy(lbd + 165, tbd, x);
  device::outtextxy(lbd + 410, tbd, y);
}

}  // namespace

std::string trace_replay(const std::string& directory, const DisplayDriver& driver) {
  TraceState& t = trace_state;
  graphics::PlotState& pl = graphics::plot;
  if (!population_open_summary(directory)) {
    return msg::kRunInfoNotFound;
  }
  if (!population_has_total()) {
    population_close_summary();
    return msg::kNoWholeRunBlock;
  }
  double span_start = 0, span_end = 0;
  population_time_span(span_start, span_end);
  tracest_setup(graphics::screen.y_res);
  shell::shared.udisplay = 0;
  int count = 0;
  species_array_setup(&count);
  population_close_summary();
  bool inst = shell::shared.inst != 0 && shell::shared.pop == 0;
  for (int i = 0; i < population.num_sp; ++i) {
    const species& s = population.sp[i];
    bool g = shell::shared.genotypes != 0;
    if (s.size == t.siz_x && (!g || t.lab_x == s.label)) {
      pl.xlpl = inst ? static_cast<float>(s.min) : s.max;
    }
    if (s.size == t.siz_y && (!g || t.lab_y == s.label)) {
      pl.ylpl = inst ? static_cast<float>(s.min) : s.max;
    }
  }
  // Trace moves its clock only at fragment headers, which come between
  // batches: headless, the events may always be decoded ahead.
  EventStream replay(driver.batch && driver.decode_ahead);
  if (!replay.open(directory, shell::shared.ifile)) {
    return msg::kRunFileNotFound;
  }
  replay.set_clock(population.block_ctime, population.block_time);
  device::setgraphmode(graphics::screen.graphics_mode);
  int lettercolor = device::getmaxcolor();
  int linecolor = lettercolor > 1 ? lettercolor - 1 : lettercolor;
  if (graphics::screen.y_res == 480) {
    device::settextstyle(0, 0, 2);
  } else if (graphics::screen.y_res == 200) {
    device::settextstyle(0, 0, 1);
  }
  label_line(lettercolor);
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
    if (step == rundata::Step::kBad) {
      continue;
    }
    if (step == rundata::Step::kHeader) {
      replay.skip_header();
      continue;
    }
    const rundata::last_out& lo = replay.event();
    if (lo.ctime > otime) {
      const tracest& tr = t.tr;
      int x = tr.lbd + tr.bti * tr.csz;
      device::setfillstyle(device::SOLID_FILL, 0);
      device::setcolor(lettercolor);
      device::bar(x, tr.tbd, x + tr.tim * tr.csz, tr.tbd + tr.csz);
      device::outtextxy(x, tr.tbd, population_time_label(lo.ctime).c_str());
      device::setcolor(linecolor);
      graphics::sline(&p);
      otime = lo.ctime;
    }
    bool in_x = matches(lo, t.siz_x, t.lab_x);
    bool in_y = matches(lo, t.siz_y, t.lab_y);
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
        vx *= static_cast<float>(t.siz_x);
        vy *= static_cast<float>(t.siz_y);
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
  display_at_console(trace_replay);
}

}  // namespace displays
