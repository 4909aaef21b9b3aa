// The trajectory of two size classes: counts from the first event read,
// scaled by the classes' peaks in the whole-run block. The path is drawn
// one segment per event of either class; the time label is redrawn only
// when a new million starts. Lower plot bounds are taken as 0: Trace has no
// range file, and another command's bounds would shift its path. A run
// followed as it is written has no summary: its scales are the highest
// counts so far (live_path.h), and the path is drawn again when they change.
#include <cstdio>
#include <cstring>

#include "displays/display_pace.h"
#include "displays/event_stream.h"
#include "displays/live_display.h"
#include "displays/live_path.h"
#include "displays/messages.h"
#include "displays/trace.h"
#include "graphics/graphics.h"
#include "graphics/world.h"
#include "platform/device/device.h"
#include "rundata/break_line.h"

namespace displays {

namespace {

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

// The class a size field names; a text without a size names no class.
TraceClass class_of(const std::string& text, int genotypes) {
  return trace_parse_class(text, genotypes).value_or(TraceClass{-1, {}});
}

// The run a Trace replay follows: its two classes, how it counts them, and
// the pens and layout of the screen where it draws.
struct TraceRun {
  TraceClass cx;           // the x class
  TraceClass cy;           // the y class
  bool genotypes = false;  // classes are matched by label too
  bool inst = false;       // counts are instructions occupied (size x count)
  bool draw = true;        // the path is drawn; false: the points go to the data alone
  tracest layout;          // the label line's layout for the screen
  int lettercolor = 0;     // the pen of the label line and time value
  int linecolor = 0;       // the pen of the path
  double span_start = 0;   // the simulated time the window blocks cover, millions
  double span_end = 0;
  int text_size = 1;  // the magnification of the label line
};

bool matches(const rundata::last_out& lo, const TraceClass& c, bool genotypes) {
  return lo.size == c.size && (!genotypes || c.label == lo.label);
}

// The label line: the time's name and the two classes with their scales.
void label_line(const TraceRun& run, int text_size) {
  const graphics::PlotState& pl = graphics::plot;
  const TraceClass& cx = run.cx;
  const TraceClass& cy = run.cy;
  int lbd = run.layout.lbd;
  int tbd = run.layout.tbd;
  device::setcolor(run.lettercolor);
  device::outtextxy(lbd, tbd, "T = 0");
  char x[48];
  char y[48];
  const bool inst = run.inst;
  const bool g = run.genotypes;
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

// Opens the summary, takes the classes and their scales from its whole-run
// block, and opens the series; the result holds the message of what failed.
TraceResult trace_open(const TraceValues& v, TraceRun& run, EventStream& events) {
  TraceResult result{population_open_replay(v.directory, v.genotypes), std::nullopt, std::nullopt};
  if (!result.error.empty()) {
    return result;
  }
  const int genotypes = *result.genotypes;
  population_time_span(run.span_start, run.span_end);
  int count = 0;
  const Axis axis = population_axis(v.axes);
  if (species_array_setup(&count, v.bars, false, axis)) {
    result.update = population.update;
  }
  population_close_summary();
  // Parsed once the summary has said whether the run has genotypes.
  run.genotypes = genotypes != 0;
  run.inst = axis == Axis::kInst;
  run.cx = class_of(v.gen_x, genotypes);
  run.cy = class_of(v.gen_y, genotypes);
  for (int i = 0; i < population.num_sp; ++i) {
    const species& s = population.sp[i];
    const float peak = run.inst ? static_cast<float>(s.min) : s.max;
    if (s.size == run.cx.size && (!run.genotypes || run.cx.label == s.label)) {
      result.x_scale = peak;
    }
    if (s.size == run.cy.size && (!run.genotypes || run.cy.label == s.label)) {
      result.y_scale = peak;
    }
  }
  if (!events.open(v.directory, v.ifile)) {
    result.error = msg::kRunFileNotFound;
  }
  return result;
}

// The screen: the scales, the pens and the label line.
void trace_start_screen(TraceRun& run, const TraceResult& learned, float shrink) {
  graphics::PlotState& pl = graphics::plot;
  trace_set_shrink(shrink);
  run.layout = tracest_setup(graphics::screen.y_res);
  if (learned.x_scale) {
    pl.xlpl = *learned.x_scale;
  }
  if (learned.y_scale) {
    pl.ylpl = *learned.y_scale;
  }
  device::setgraphmode(graphics::screen.graphics_mode);
  run.lettercolor = device::getmaxcolor();
  run.linecolor = run.lettercolor > 1 ? run.lettercolor - 1 : run.lettercolor;
  run.text_size = 1;
  if (graphics::screen.y_res == 480) {
    run.text_size = 2;
    device::settextstyle(0, 0, 2);
  } else if (graphics::screen.y_res == 200) {
    device::settextstyle(0, 0, 1);
  }
  label_line(run, run.text_size);
  device::setcolor(run.linecolor);
}

// One replay of the series along the path. Start at run().
class TracePass {
 public:
  // live and followed: a run followed as it is written, its path kept in
  // live for the rescales.
  TracePass(const DisplayDriver& driver,
            const TraceRun& run,
            EventStream& events,
            LivePath* live = nullptr,
            LiveFollow* followed = nullptr)
      : driver_(driver),
        run_(run),
        events_(events),
        frames_(display_frames(driver, run.span_start, run.span_end)),
        live_(live),
        followed_(followed) {}

  void run() {
    event_stream_run(
        events_, [this] { events_.skip_header(); }, [this] { return event(events_.event()); });
  }

 private:
  // An event: the time value at a new million, the counts of either class,
  // the point, the frames and keys. False when the user stops the replay.
  bool event(const rundata::last_out& lo) {
    graphics::PlotState& pl = graphics::plot;
    if (live_ != nullptr) {
      live_status(events_, false);
      if (live_->window_ended(lo.ctime, pl.xlpl, pl.ylpl)) {
        redraw();
      }
    }
    if (lo.ctime > otime_) {
      if (run_.draw) {
        time_value(lo.ctime);
      }
      otime_ = lo.ctime;
    }
    bool in_x = matches(lo, run_.cx, run_.genotypes);
    bool in_y = matches(lo, run_.cy, run_.genotypes);
    int step_count = lo.bd == 'b' ? 1 : (lo.bd == 'd' ? -1 : 0);
    if (in_x) {
      num_x_ += step_count;
    }
    if (in_y) {
      num_y_ += step_count;
    }
    if (in_x || in_y) {
      point(rundata::clock_instant(lo));
    }
    const double clock = rundata::clock_millions(lo.ctime, lo.time);
    display_count_event(driver_, frames_, clock);
    if (display_poll(driver_, clock)) {
      if (followed_ != nullptr) {
        followed_->escaped = true;
      }
      return false;
    }
    return true;
  }

  // The whole screen again at the plot's new scales: labels, time, path.
  void redraw() {
    device::cleardevice();
    label_line(run_, run_.text_size);
    time_value(static_cast<std::uint32_t>(otime_));
    const graphics::PlotState& pl = graphics::plot;
    const auto& points = live_->points();
    for (std::size_t i = 0; i < points.size(); ++i) {
      p_.x = scaled(points[i].first, pl.xlpl);
      p_.y = scaled(points[i].second, pl.ylpl);
      i == 0 ? graphics::sline(&p_) : graphics::cline(&p_);
    }
  }

  // The time value, cleared first; the path goes on from where it was.
  void time_value(std::uint32_t ctime) {
    const tracest& tr = run_.layout;
    int x = tr.lbd + tr.bti * tr.csz;
    device::setfillstyle(device::SOLID_FILL, 0);
    device::setcolor(run_.lettercolor);
    device::bar(x, tr.tbd, x + tr.tim * tr.csz, tr.tbd + tr.csz);
    device::outtextxy(x, tr.tbd, population_time_label(ctime).c_str());
    device::setcolor(run_.linecolor);
    graphics::sline(&p_);
  }

  // The point of the counts as they stand: to the data, and on the path.
  void point(std::uint64_t instant) {
    if (driver_.data != nullptr) {
      driver_.data->trace_point(instant, num_x_, num_y_);
    }
    if (!run_.draw) {
      return;
    }
    graphics::PlotState& pl = graphics::plot;
    float vx = static_cast<float>(num_x_);
    float vy = static_cast<float>(num_y_);
    if (run_.inst) {
      vx *= static_cast<float>(run_.cx.size);
      vy *= static_cast<float>(run_.cy.size);
    }
    if (live_ != nullptr && live_->add(vx, vy, pl.xlpl, pl.ylpl)) {
      redraw();
      first_point_ = false;
      return;
    }
    p_.x = scaled(vx, pl.xlpl);
    p_.y = scaled(vy, pl.ylpl);
    if (first_point_) {
      graphics::sline(&p_);
      first_point_ = false;
    } else {
      graphics::cline(&p_);
    }
  }

  const DisplayDriver& driver_;
  const TraceRun& run_;
  EventStream& events_;
  FrameSchedule frames_;     // when the animation takes its frames
  graphics::point p_;        // the pen's point
  int num_x_ = 0;            // the count of the x class since the first event
  int num_y_ = 0;            // and of the y class
  bool first_point_ = true;  // no point drawn yet
  unsigned long otime_ = 0;  // the last million the time value showed
  LivePath* live_;           // a followed run's path, null otherwise
  LiveFollow* followed_;     // a followed run's stream and Esc, null otherwise
};

// Trace over a run followed as it is written: the screen is open while the
// run is awaited, the scales start at 1. Esc, taken while the run was
// awaited, leaves at once; the idle end waits for Esc as a replay's end does.
TraceResult trace_live(const TraceValues& v, const DisplayDriver& driver) {
  TraceRun run;
  run.genotypes = v.genotypes != 0;
  run.inst = population_axis(v.axes) == Axis::kInst;
  run.cx = class_of(v.gen_x, v.genotypes);
  run.cy = class_of(v.gen_y, v.genotypes);
  TraceResult result{{{}, v.genotypes, std::nullopt}, 1.0f, 1.0f};
  trace_start_screen(run, result, v.shrink);
  display_pace_start(0, 0);
  LiveFollow followed;
  EventStream events = live_stream(*v.live, driver, followed);
  followed.stream = &events;
  if (events.open(v.directory, v.ifile)) {
    LivePath path(v.live_window);
    TracePass pass(driver, run, events, &path, &followed);
    pass.run();
    result.error = events.failed() ? events.error() : events.follower()->trouble();
  } else if (!followed.escaped) {
    result.error = msg::kRunFileNotFound;
  }
  events.close();
  if (followed.escaped) {
    device::restorecrtmode();
  } else {
    display_finish(driver);
  }
  return result;
}

}  // namespace

TraceResult trace_replay(const TraceValues& v, const DisplayDriver& driver) {
  if (v.live) {
    return trace_live(v, driver);
  }
  TraceRun run;
  run.draw = driver.draw || !driver.batch;
  // Trace moves its clock only at fragment headers, which come between
  // batches: headless, the events may always be decoded ahead.
  EventStream events(driver.batch && driver.decode_ahead);
  TraceResult result = trace_open(v, run, events);
  if (!result.error.empty()) {
    return result;
  }
  events.set_clock(population.block_ctime, population.block_time);
  if (run.draw) {
    trace_start_screen(run, result, v.shrink);
  }
  if (!driver.batch) {
    display_pace_start(run.span_start, run.span_end);
  }
  TracePass pass(driver, run, events);
  pass.run();
  // The path as far as the series could be read, then why it stopped there.
  result.error = events.failed() ? events.error() : std::string();
  events.close();
  if (run.draw) {
    display_finish(driver);
  }
  return result;
}

TraceResult trace_numbers(const TraceValues& v, DisplayData& data) {
  return trace_replay(v, display_numbers(data, 0));
}

}  // namespace displays
