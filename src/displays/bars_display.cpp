// The running size distribution. Each event moves the end of one bar, and
// only the columns between the drawn end and the new one are drawn. Headless,
// the moves of a bar are gathered and drawn when a frame is wanted: the
// lowest and highest ends reached since the last drawing decide the final
// pixels exactly, so the picture is the one the event-by-event drawing
// leaves, at a fraction of the fills. The time value is likewise drawn only
// before it is seen, and the events between two that need more than their
// bar moved (a new million, a block change, a frame) are counted as a run,
// straight out of the decoded batch. do_bupdate redraws the chart
// when the next summary block takes over (an update threshold, or a
// fragment header after the first). Summaries with no window blocks, or
// fewer blocks than the run has windows, keep the chart they have.
#include <algorithm>
#include <array>
#include <climits>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <span>

#include "displays/bars.h"
#include "displays/bars_layout.h"
#include "displays/display_pace.h"
#include "displays/event_stream.h"
#include "displays/messages.h"
#include "graphics/graphics.h"
#include "platform/device/device.h"
#include "platform/files/paths.h"
#include "rundata/series_file.h"

namespace displays {

BarsState bars_state;

void bars_reset() {
  bars_state = BarsState{};
  bar_geometry = barst{};
}

namespace {

// Columns x0 to x1 of bar i in colour c; nothing when x1 < x0.
void fill_bar(int i, int x0, int x1, int c) {
  if (x1 < x0) {
    return;
  }
  const BarRows& r = bars_state.rows[i];
  device::setfillstyle(device::SOLID_FILL, c);
  device::bar(x0, r.top, x1, r.bottom);
}

bool inst_mode() {
  return shell::shared.inst != 0 && shell::shared.pop == 0;
}

// Moves the bar end of class i to its count. A growth fills from xpo to the
// new end and, past the maximum, marks the new end; a fall erases back to it.
// Here only the reach of the moves is noted; bar_draw puts them on screen.
void move_bar_end(int i, bool inst) {
  species& s = population.sp[i];
  BarTrack& t = bars_state.track[i];
  int xp = bar_end(s, bars_state.bxln, inst);
  if (s.xpo < xp) {
    t.high = std::max(t.high, xp);
    if (s.xpm < xp) {
      s.xpm = static_cast<std::int16_t>(xp);
      t.mark = true;
    }
    t.moved = true;
  } else if (s.xpo > xp) {
    t.low = std::min(t.low, xp);
    t.moved = true;
  }
  s.xpo = static_cast<std::int16_t>(xp);
}

// Draws the moves of bar i since it was last drawn. Columns from the lowest
// end reached up to the end are bar, from there up to the highest end
// reached are erased, and a maximum mark that moved is drawn at its column
// (an old mark below it was covered on the way up).
void bar_draw(int i) {
  BarTrack& t = bars_state.track[i];
  if (!t.moved) {
    return;
  }
  int end = population.sp[i].xpo;
  fill_bar(i, t.low, end - 1, bars_state.barcolor);
  fill_bar(i, std::max(end, t.low), t.high - 1, 0);
  if (t.mark) {
    fill_bar(i, population.sp[i].xpm, population.sp[i].xpm, bars_state.maxcolor);
  }
  t = BarTrack{end, end, false, false};
}

void bars_draw_all() {
  for (int i = 0; i < population.num_sp; ++i) {
    bar_draw(i);
  }
}

bool screen480() {
  return graphics::screen.y_res == 480;
}

// What names a class: its size and, with genotypes, its label of at most 3
// letters, packed so that two keys are equal exactly when strcmp finds the
// labels equal.
std::uint64_t bars_class_key(std::uint32_t size, const char* label) {
  std::uint64_t key = std::uint64_t{size} << 32;
  if (shell::shared.genotypes) {
    for (int j = 0; j < 3 && label[j] != '\0'; ++j) {
      key |= std::uint64_t{static_cast<unsigned char>(label[j])} << (8 * j);
    }
  }
  return key;
}

std::size_t class_slot(std::uint64_t key) {
  return static_cast<std::size_t>((key * 0x9E3779B97F4A7C15ull) >> 57) % kClassSlots;
}

// The table of the bars an event may name, from the bars in use: the first
// bar of each key, as a search in bar order finds it. Bars of a negative
// size name nothing (no event has one).
void index_classes() {
  bars_state.class_key.fill(kNoClass);
  for (int i = 0; i < population.num_sp; ++i) {
    const species& s = population.sp[i];
    if (s.size < 0) {
      continue;
    }
    std::uint64_t key = bars_class_key(static_cast<std::uint32_t>(s.size), s.label);
    std::size_t at = class_slot(key);
    while (bars_state.class_key[at] != kNoClass && bars_state.class_key[at] != key) {
      at = (at + 1) % kClassSlots;
    }
    if (bars_state.class_key[at] == kNoClass) {
      bars_state.class_key[at] = key;
      bars_state.class_bar[at] = static_cast<std::int8_t>(i);
    }
  }
}

// The bar of an event's class, or -1 when it has none.
int find_class(const rundata::last_out& lo) {
  std::uint64_t key = bars_class_key(lo.size, lo.label);
  for (std::size_t at = class_slot(key);; at = (at + 1) % kClassSlots) {
    if (bars_state.class_key[at] == key) {
      return bars_state.class_bar[at];
    }
    if (bars_state.class_key[at] == kNoClass) {
      return -1;
    }
  }
}

// What an event does to its bar's count: a birth adds one, a death takes
// one away, anything else leaves it.
constexpr auto kCountStep = [] {
  std::array<std::int8_t, 256> step{};
  step['b'] = 1;
  step['d'] = -1;
  return step;
}();

// A count after one event's step, wrapping (never undefined) past the 32
// bits no run reaches.
std::int32_t count_step(std::int32_t num, int step) {
  return static_cast<std::int32_t>(static_cast<std::uint32_t>(num) +
                                   static_cast<std::uint32_t>(step));
}

// Counts an event on the bar of its class and moves that bar's end; the bar,
// or -1 when the class has none.
int count_event(const rundata::last_out& lo, bool inst) {
  int i = find_class(lo);
  if (i >= 0) {
    species& s = population.sp[i];
    const int step = kCountStep[static_cast<unsigned char>(lo.bd)];
    s.num = count_step(s.num, step);
    if (step > 0) {
      bars_state.peak[i] = std::max(bars_state.peak[i], std::int32_t{s.num});
    }
    move_bar_end(i, inst);
  }
  return i;
}

std::uint64_t instant(const rundata::last_out& lo) {
  return std::uint64_t{lo.ctime} * 1000000u + lo.time;
}

// How far a run of events may go with nothing but their bars moved.
struct QuietLimits {
  std::uint64_t ctime_stop = UINT64_MAX;    // the first ctime that shows a new million or a block
  std::uint64_t instant_stop = UINT64_MAX;  // the first instant due a frame by time
  long events = 0;                          // events before one is due a frame by count
};

// The end of a bar as the counts of a quiet run left it: nothing is drawn
// within the run, so all that its moves leave is how far up and how far
// down the end went and where it stopped. The end is the same monotonic
// function of the count for the whole run, so the highest and lowest ends
// are those of the highest and lowest counts, and the bar's end is worked
// out for three counts rather than at every event (its float sums, and a
// branch on the way it moved that births and deaths made unforeseeable,
// held up the replay's thread).
struct QuietReach {
  std::int32_t start = 0;              // the count before the run
  std::int32_t low = INT32_MAX;        // lowest count after an event of the run
  std::int32_t high = INT32_MIN;       // highest
  std::int32_t born_high = INT32_MIN;  // highest right after a birth
};

// Moves bar i as its events of a quiet run moved it one by one, from its
// reach. False, with nothing changed, where the reach does not tell: the end
// stood off its track, or a maximum mark left below the end after a redraw
// might have been raised by a rise that the highest end does not show.
bool settle_quiet_bar(int i, const QuietReach& r, bool inst) {
  species& s = population.sp[i];
  BarTrack& t = bars_state.track[i];
  const float bxln = bars_state.bxln;
  const int x0 = s.xpo;
  const int a = bar_end(s, r.low, bxln, inst);
  const int b = bar_end(s, r.high, bxln, inst);
  const int highest = std::max(a, b);
  const int lowest = std::min(a, b);
  if (t.high < x0 || t.low > x0 || (s.xpm < x0 && highest <= x0)) {
    return false;
  }
  if (highest > x0) {
    t.high = std::max(t.high, highest);
    if (s.xpm < highest) {
      s.xpm = static_cast<std::int16_t>(highest);
      t.mark = true;
    }
  }
  t.low = std::min(t.low, lowest);
  t.moved = t.moved || highest != x0 || lowest != x0;
  s.xpo = static_cast<std::int16_t>(bar_end(s, bxln, inst));
  bars_state.peak[i] = std::max(bars_state.peak[i], r.born_high);
  return true;
}

// Counts the events at the front of `events` that stay within the limits;
// how many.
std::size_t count_quiet_run(std::span<const rundata::last_out> events,
                            const QuietLimits& q,
                            bool inst) {
  const std::size_t n = std::min(events.size(), static_cast<std::size_t>(q.events));
  // A scale that may make a count's end NaN is no monotonic function: each
  // event then takes the exact way.
  const bool settles = std::abs(bars_state.bxln) <= 1e30f;
  std::array<QuietReach, kSpMax> reach;
  std::array<bool, kSpMax> seen{};
  std::size_t k = 0;
  for (; k < n; ++k) {
    const rundata::last_out& lo = events[k];
    // A time of a million or more (never written) takes the exact way.
    if (lo.ctime >= q.ctime_stop || lo.time >= 1000000u || instant(lo) >= q.instant_stop) {
      break;
    }
    if (!settles) {
      count_event(lo, inst);
      continue;
    }
    const int i = find_class(lo);
    if (i < 0) {
      continue;
    }
    species& s = population.sp[i];
    QuietReach& r = reach[static_cast<std::size_t>(i)];
    if (!seen[static_cast<std::size_t>(i)]) {
      seen[static_cast<std::size_t>(i)] = true;
      r = QuietReach{s.num};
    }
    const int step = kCountStep[static_cast<unsigned char>(lo.bd)];
    s.num = count_step(s.num, step);
    r.low = std::min(r.low, std::int32_t{s.num});
    r.high = std::max(r.high, std::int32_t{s.num});
    // All ones after a birth, 0 otherwise: a mask, because the compiler
    // makes a choice here into a branch that mispredicts every other event.
    const std::int32_t born = -static_cast<std::int32_t>(step > 0);
    r.born_high = std::max(r.born_high, (s.num & born) | (INT32_MIN & ~born));
  }
  if (settles) {
    for (int i = 0; i < kSpMax; ++i) {
      const QuietReach& r = reach[static_cast<std::size_t>(i)];
      if (seen[static_cast<std::size_t>(i)] && !settle_quiet_bar(i, r, inst)) {
        // Counted again, event by event.
        population.sp[i].num = r.start;
        for (std::size_t j = 0; j < k; ++j) {
          if (find_class(events[j]) == i) {
            count_event(events[j], inst);
          }
        }
      }
    }
  }
  return k;
}

// Draws the time value that a batch replay left for later. It stands in
// its own erased field, which nothing else draws into, and the digits and
// sign of the font stay inside it, so only the last value drawn shows.
void time_draw_due() {
  if (bars_state.time_due >= 0) {
    time_update(static_cast<unsigned long>(bars_state.time_due));
    bars_state.time_due = -1;
  }
}

// The bars as they stand, for whoever takes the numbers drawn.
void bars_give_data(const DisplayDriver& driver, std::uint64_t time) {
  if (driver.data == nullptr) {
    return;
  }
  std::array<BarValue, kSpMax> values;
  const int n = std::min(population.num_sp, kSpMax);
  for (int i = 0; i < n; ++i) {
    const species& s = population.sp[i];
    values[i] = BarValue{s.size, shell::shared.genotypes ? s.label : "", s.num, bars_state.peak[i]};
  }
  driver.data->bars(time, std::span<const BarValue>(values.data(), static_cast<std::size_t>(n)));
}

// Data taken on the way to a DisplayData: the first skip calls are passed
// over (a replay made again gives again what its first pass gave).
class SkipData : public DisplayData {
 public:
  SkipData(DisplayData* to, long skip) : to_(to), skip_(skip) {}
  void bars(std::uint64_t time, std::span<const BarValue> bars) override {
    if (skip_ > 0) {
      --skip_;
    } else {
      to_->bars(time, bars);
    }
    ++given_;
  }
  long given() const { return given_; }

 private:
  DisplayData* to_;  // where the data goes
  long skip_;        // calls still to pass over
  long given_ = 0;   // calls made, passed over or not
};

}  // namespace

void time_update(unsigned long ctime) {
  const barst& bs = bar_geometry;
  int c = 8;
  int h = 7;
  if (screen480()) {
    c = 16, h = 14;
    device::settextstyle(0, 0, 2);
  }
  int x = static_cast<int>(4 * c + bs.lbd);
  int y = static_cast<int>(bs.tbd);
  // Six cells: the 16-bit clock's "-32768" leaves no digit behind when a
  // shorter value follows; "N_max" starts far right of them.
  device::setfillstyle(device::SOLID_FILL, 0);
  device::bar(x, y, x + 6 * c, y + h - 1);
  device::setfillstyle(device::SOLID_FILL, bars_state.barcolor);
  device::outtextxy(x, y, population_time_label(ctime).c_str());
}

bool do_bupdate() {
  PopulationBlock& ps = population;
  const barst& bs = bar_geometry;
  PopulationBlock kept = ps;
  int count = 0;
  if (!species_array_setup(&count, bars_state.nbr)) {
    bars_state.blocks_done = true;
    if (bars_state.charted) {
      ps = kept;  // past the last block: the chart stays as it is
      return false;
    }
    // No block at all: an empty chart, still timed.
  }
  ps.species = count;
  population_sort(spcmp2);
  index_classes();
  bars_set_label_width(ps.sp[0].size);
  for (int i = 0; i < kSpMax && i < bars_state.nbr; ++i) {
    ps.sp[i].xpo = static_cast<std::int16_t>(bs.bas);
  }
  for (int i = 0; i < kSpMax; ++i) {
    bars_state.peak[i] = ps.sp[i].num;
    bars_state.rows[i] = bar_rows(i);
    int base = static_cast<int>(bs.bas);
    bars_state.track[i] = BarTrack{base, base, false, false};
  }
  device::settextstyle(0, 0, screen480() ? 2 : 1);
  device::cleardevice();
  device::outtextxy(static_cast<int>(bs.lbd), static_cast<int>(bs.tbd), "T =");
  time_update(ps.block_ctime);
  char text[40];
  if (inst_mode()) {
    std::snprintf(text, sizeof text, "I_max = %li", static_cast<long>(ps.max_max));
  } else {
    std::snprintf(text, sizeof text, "N_max = %i", static_cast<int>(ps.max_max));
  }
  device::outtextxy(350, static_cast<int>(bs.tbd), text);
  if (screen480() && bars_state.nbr > 24) {
    device::settextstyle(0, 0, 1);
  }
  int width = static_cast<int>(bs.nsz);
  for (int i = 0; i < ps.num_sp; ++i) {
    if (shell::shared.genotypes) {
      std::snprintf(text, sizeof text, "%*i%s", width, ps.sp[i].size, ps.sp[i].label);
    } else {
      std::snprintf(text, sizeof text, "%*i", width, ps.sp[i].size);
    }
    device::outtextxy(static_cast<int>(bs.lbd), bar_rows(i).top, text);
  }
  bars_state.bxln = bars_scale(graphics::screen.x_res, ps.max_max);
  bars_state.charted = true;
  return true;
}

void bars_update() {
  for (int i = 0; i < population.num_sp; ++i) {
    if (population.sp[i].num > 0) {
      move_bar_end(i, inst_mode());
      bar_draw(i);
    }
  }
}

namespace {

// How one pass of the replay ended.
struct BarsRun {
  std::string error;         // a message, empty when the replay ran
  bool clock_moved = false;  // headless: a block moved the clock inside a batch
};

BarsRun bars_run(const std::string& directory, const DisplayDriver& driver, bool batched) {
  PopulationBlock& ps = population;
  BarsState& st = bars_state;
  if (!population_open_summary(directory)) {
    return {msg::kRunInfoNotFound};
  }
  if (std::string refusal = population_summary_refusal(); !refusal.empty()) {
    population_close_summary();
    return {refusal};
  }
  // The span paces the console and spaces automatic frames; reading it
  // parses every record of the summary, so a batch without those skips it.
  double span_start = 0, span_end = 0;
  if (!driver.batch || driver.frame_auto) {
    population_time_span(span_start, span_end);
  }
  EventStream replay(batched);
  if (!replay.open(directory, shell::shared.ifile)) {
    population_close_summary();
    return {msg::kRunFileNotFound};
  }
  barst_setup(graphics::screen.y_res, st.nbr);
  device::setgraphmode(graphics::screen.graphics_mode);
  st.maxcolor = device::getmaxcolor();
  st.barcolor = st.maxcolor > 1 ? st.maxcolor - 1 : st.maxcolor;
  st.blocks_done = false;
  st.charted = false;
  st.time_due = -1;
  do_bupdate();
  replay.set_clock(ps.block_ctime, ps.block_time);
  if (!driver.batch) {
    display_pace_start(span_start, span_end);
  }
  // Refreshes need window blocks: an interval of 0 (a summary without them)
  // keeps the first block for the whole replay. The interval is that of the
  // first block: the whole-run block at the end of a summary has 0, which
  // must not stall the thresholds.
  const int interval = shell::shared.update;
  bool follow = shell::shared.udisplay && interval > 0;
  st.upcount = interval;
  bool firstr = true;
  bool clock_moved = false;
  unsigned long otime = 0;
  FrameSchedule frames = display_frames(driver, span_start, span_end);
  QuietLimits quiet;
  double frame_time = -1;  // the frame time quiet.instant_stop was found for
  const bool inst = inst_mode();
  std::uint64_t now = std::uint64_t{ps.block_ctime} * 1000000u + ps.block_time;
  // A frame shows the bars as they are.
  DisplayDriver framed = driver;
  framed.frame = [&driver, &now] {
    time_draw_due();
    bars_draw_all();
    bars_give_data(driver, now);
    if (driver.frame) {
      driver.frame();
    }
  };
  auto refresh = [&] {
    time_draw_due();
    bars_draw_all();
    if (do_bupdate()) {
      if (!replay.set_clock(ps.block_ctime, ps.block_time)) {
        clock_moved = true;
        return;
      }
      bars_update();
    }
    bars_give_data(driver, now);
    // Frames spaced over the run take no extra one at a redraw, so a run of
    // many windows still gives about kAutoFrames.
    if (driver.frame && !driver.frame_auto) {
      driver.frame();
    }
  };
  while (!clock_moved) {
    rundata::Step step = replay.next();
    if (step == rundata::Step::kEnd) {
      break;
    }
    if (step == rundata::Step::kHeader) {
      replay.skip_header();
      std::uint32_t at = replay.header().ctime;
      if (follow && st.upcount <= at) {
        // The first threshold past the header's time, in one step.
        st.upcount += ((at - st.upcount) / interval + 1) * interval;
      }
      if (firstr) {
        firstr = false;
      } else if (follow && !st.blocks_done) {
        refresh();
      }
      continue;
    }
    firstr = false;
    const rundata::last_out& lo = replay.event();
    now = instant(lo);
    if (lo.ctime > otime) {
      if (driver.batch) {
        st.time_due = static_cast<long>(lo.ctime);
      } else {
        time_update(lo.ctime);
      }
      otime = lo.ctime;
    }
    if (follow && !st.blocks_done && st.upcount <= lo.ctime) {
      st.upcount += interval;
      refresh();
      if (clock_moved) {
        break;
      }
    }
    int i = count_event(lo, inst);
    if (i >= 0 && !driver.batch) {
      bar_draw(i);  // the console may show any event
    }
    const double clock = display_clock(lo.ctime, lo.time);
    display_count_event(framed, frames, clock);
    if (display_poll(driver, clock)) {
      break;
    }
    if (driver.batch) {
      // The events up to the next that needs more than its bar moved.
      if (frames.next_time != frame_time) {
        frame_time = frames.next_time;
        quiet.instant_stop = display_frame_instant(frames);
      }
      quiet.ctime_stop = std::uint64_t{otime} + 1;
      if (follow && !st.blocks_done) {
        quiet.ctime_stop = std::min(quiet.ctime_stop, st.upcount);
      }
      quiet.events = display_events_before_frame(frames);
      std::size_t run = count_quiet_run(replay.rest(), quiet, inst);
      if (run > 0) {
        replay.advance(run);
        frames.events += static_cast<long>(run);
        now = instant(replay.event());
      }
    }
  }
  // The bars as far as the series could be read, then why it stopped there.
  const std::string failure = replay.failed() ? replay.error() : std::string();
  replay.close();
  population_close_summary();
  if (clock_moved) {
    return {{}, true};
  }
  time_draw_due();
  bars_draw_all();
  bars_give_data(driver, now);
  display_finish(driver);
  return {failure};
}

}  // namespace

shell::Refusal bars_check(const BarsValues& v, int field) {
  switch (field) {
    case 0:
      return shell::directory_refusal(v.directory);
    case 1:
      if (rundata::series_file_opens(v.directory, v.ifile)) {
        return nullptr;
      }
      return shell::file_refusal(msg::kInputFileNotFound, files::join(v.directory, v.ifile));
    case 2:
      return population_axis_error(v.xaxis);
    case 6:
      return v.nbr > 55 ? msg::kMax55 : nullptr;
    default:
      return {};
  }
}

std::string bars_replay(const BarsValues& v, const DisplayDriver& driver) {
  const std::string& directory = v.directory;
  shell::shared.ifile = v.ifile;
  shell::shared.genotypes = v.genotypes;
  shell::shared.udisplay = v.udisplay;
  bars_state.nbr = v.nbr;
  population_set_axis(v.xaxis);
  if (!shell::shared.pop && !shell::shared.inst) {
    shell::shared.inst = 1;  // an axis text that is neither: the form's first choice
  }
  if (!driver.batch || !driver.decode_ahead) {
    return bars_run(directory, driver, false).error;
  }
  // Headless, the events come decoded ahead. A summary that does not match
  // the break files can move the clock inside a batch; the replay is then
  // made again event by event, the frames already taken passed over.
  long frames = 0;
  DisplayDriver counted = driver;
  counted.frame = [&frames, &driver] {
    ++frames;
    if (driver.frame) {
      driver.frame();
    }
  };
  SkipData counted_data(driver.data, 0);
  if (driver.data != nullptr) {
    counted.data = &counted_data;
  }
  BarsRun run = bars_run(directory, counted, true);
  if (!run.clock_moved) {
    return run.error;
  }
  DisplayDriver again = driver;
  SkipData again_data(driver.data, counted_data.given());
  if (driver.data != nullptr) {
    again.data = &again_data;
  }
  again.frame = [&frames, &driver] {
    if (frames > 0) {
      --frames;
    } else if (driver.frame) {
      driver.frame();
    }
  };
  return bars_run(directory, again, false).error;
}

void bars_animate() {
  const BarsValues v = bars_values();
  display_at_console(
      [&v](const std::string&, const DisplayDriver& driver) { return bars_replay(v, driver); });
}

}  // namespace displays
