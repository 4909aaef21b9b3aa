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
#include <optional>
#include <span>

#include "displays/bars.h"
#include "displays/bars_layout.h"
#include "displays/display_pace.h"
#include "displays/event_stream.h"
#include "displays/live_counts.h"
#include "displays/live_display.h"
#include "displays/messages.h"
#include "graphics/graphics.h"
#include "platform/device/device.h"
#include "platform/files/paths.h"
#include "rundata/break_line.h"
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
  if (bars_state.genotypes) {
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
    if (bars_state.draw) {
      move_bar_end(i, inst);
    }
  }
  return i;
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

// What a quiet run keeps of a bar's events, one extreme an event, from
// which its reach follows. A count after a birth is one above the count
// before it, so it is the run's lowest only as the first event's; a count
// after a death is the highest only as the first event's. So the lowest is
// that of the counts after deaths and after events that moved nothing, or
// the first event's; the highest likewise, of those after births.
struct QuietSteps {
  std::int32_t start = 0;  // the count before the run
  int first = 0;           // the first event's step
  // The highest count after a death turned round (~, so the lowest), and
  // the highest after a birth.
  std::array<std::int32_t, 2> after{INT32_MIN, INT32_MIN};
  std::int32_t still_low = INT32_MAX;  // lowest and highest after an event that moved nothing
  std::int32_t still_high = INT32_MIN;

  // The reach of a run of `events` events; none where a count may have
  // wrapped past its 32 bits, where the bar is counted again event by event.
  std::optional<QuietReach> reach(std::size_t events) const {
    const auto room = static_cast<std::int64_t>(events);
    if (std::int64_t{start} + room > INT32_MAX || std::int64_t{start} - room < INT32_MIN) {
      return std::nullopt;
    }
    QuietReach r{start};
    r.low = std::min({~after[0], still_low, first > 0 ? start + 1 : INT32_MAX});
    r.high = std::max({after[1], still_high, first < 0 ? start - 1 : INT32_MIN});
    r.born_high = after[1];
    return r;
  }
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
  // event then takes the exact way, as it does where nothing is drawn.
  const bool settles = bars_state.draw && std::abs(bars_state.bxln) <= 1e30f;
  std::array<QuietSteps, kSpMax> steps;
  std::array<bool, kSpMax> seen{};
  std::size_t k = 0;
  for (; k < n; ++k) {
    const rundata::last_out& lo = events[k];
    // A time of a million or more (never written) takes the exact way.
    if (lo.ctime >= q.ctime_stop || lo.time >= rundata::kMillion ||
        rundata::clock_instant(lo) >= q.instant_stop) {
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
    QuietSteps& r = steps[static_cast<std::size_t>(i)];
    const int step = kCountStep[static_cast<unsigned char>(lo.bd)];
    if (!seen[static_cast<std::size_t>(i)]) {
      seen[static_cast<std::size_t>(i)] = true;
      r = QuietSteps{s.num, step};
    }
    s.num = count_step(s.num, step);
    if (step == 0) [[unlikely]] {
      r.still_low = std::min(r.still_low, s.num);
      r.still_high = std::max(r.still_high, s.num);
      continue;
    }
    // One extreme an event, chosen without a branch (which would mispredict
    // at every other event): after a birth the highest, after a death the
    // lowest, kept as the highest of the counts turned round (~).
    const int birth = step > 0 ? 1 : 0;
    std::int32_t& extreme = r.after[birth];
    extreme = std::max(extreme, s.num ^ (birth - 1));
  }
  if (settles) {
    for (int i = 0; i < kSpMax; ++i) {
      if (!seen[static_cast<std::size_t>(i)]) {
        continue;
      }
      const QuietSteps& r = steps[static_cast<std::size_t>(i)];
      const std::optional<QuietReach> reach = r.reach(k);
      if (!reach || !settle_quiet_bar(i, *reach, inst)) {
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
  if (bars_state.draw && bars_state.time_due >= 0) {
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
    values[i] = BarValue{s.size, bars_state.genotypes ? s.label : "", s.num, bars_state.peak[i]};
  }
  driver.data->bars(time, std::span<const BarValue>(values.data(), static_cast<std::size_t>(n)));
}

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

namespace {

// Loads the next block into population and sets the bars' counts from it;
// false past the last block, where the chart loaded before is kept.
bool bars_load_block(bool next_block) {
  PopulationBlock& ps = population;
  BarsState& st = bars_state;
  PopulationBlock kept = ps;
  int count = 0;
  const Axis axis = st.inst ? Axis::kInst : Axis::kPop;
  if (species_array_setup(&count, st.nbr, next_block, axis)) {
    st.update = ps.update;
  } else {
    st.blocks_done = true;
    if (st.charted) {
      ps = kept;  // past the last block: the chart stays as it is
      return false;
    }
    // No block at all: an empty chart, still timed.
  }
  ps.species = count;
  population_sort();
  index_classes();
  for (int i = 0; i < kSpMax; ++i) {
    st.peak[i] = ps.sp[i].num;
  }
  return true;
}

// Draws the chart of the block loaded: its labels, the time, the scale,
// and every bar at its base.
void bars_draw_chart() {
  PopulationBlock& ps = population;
  const barst& bs = bar_geometry;
  bars_set_label_width(ps.sp[0].size);
  for (int i = 0; i < kSpMax && i < bars_state.nbr; ++i) {
    ps.sp[i].xpo = static_cast<std::int16_t>(bs.bas);
  }
  for (int i = 0; i < kSpMax; ++i) {
    bars_state.rows[i] = bar_rows(i);
    int base = static_cast<int>(bs.bas);
    bars_state.track[i] = BarTrack{base, base, false, false};
  }
  device::settextstyle(0, 0, screen480() ? 2 : 1);
  device::cleardevice();
  device::outtextxy(static_cast<int>(bs.lbd), static_cast<int>(bs.tbd), "T =");
  time_update(ps.block_ctime);
  char text[40];
  if (bars_state.inst) {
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
    if (bars_state.genotypes) {
      std::snprintf(text, sizeof text, "%*i%s", width, ps.sp[i].size, ps.sp[i].label);
    } else {
      std::snprintf(text, sizeof text, "%*i", width, ps.sp[i].size);
    }
    device::outtextxy(static_cast<int>(bs.lbd), bar_rows(i).top, text);
  }
  bars_state.bxln = bars_scale(graphics::screen.x_res, ps.max_max);
}

}  // namespace

bool do_bupdate(bool next_block) {
  if (!bars_load_block(next_block)) {
    return false;
  }
  if (bars_state.draw) {
    bars_draw_chart();
  }
  bars_state.charted = true;
  return true;
}

void bars_update() {
  for (int i = 0; i < population.num_sp; ++i) {
    if (population.sp[i].num > 0) {
      move_bar_end(i, bars_state.inst);
      bar_draw(i);
    }
  }
}

namespace {

// One replay of the series over the chart, from the first block loaded: the
// frames, the block thresholds and the clock as it stands. Start at run();
// each step below it is one kind of thing the series hands out.
class BarsPass {
 public:
  // live and followed: a run followed as it is written, its counts kept in
  // live for the blocks.
  BarsPass(const DisplayDriver& driver,
           EventStream& events,
           double span_start,
           double span_end,
           LiveCounts* live = nullptr,
           LiveFollow* followed = nullptr)
      : driver_(driver),
        events_(events),
        frames_(display_frames(driver, span_start, span_end)),
        live_(live),
        followed_(followed) {
    const PopulationBlock& ps = population;
    now_ = rundata::clock_instant(ps.block_ctime, ps.block_time);
    // Refreshes need window blocks: an interval of 0 (a summary without
    // them) keeps the first block for the whole replay. The interval is that
    // of the first block: the whole-run block at the end of a summary has 0,
    // which must not stall the thresholds.
    interval_ = bars_state.update.value_or(0);
    follow_ = bars_state.follow && interval_ > 0;
    bars_state.upcount = static_cast<std::uint64_t>(interval_);
    framed_ = driver;
    framed_.frame = [this] { frame(); };
  }
  BarsPass(const BarsPass&) = delete;
  BarsPass& operator=(const BarsPass&) = delete;

  void run() {
    event_stream_run(
        events_, [this] { header(); },
        [this] {
          first_ = false;
          return event();
        });
  }
  // The instant of the last event counted.
  std::uint64_t now() const { return now_; }

 private:
  bool refreshes() const { return follow_ && !bars_state.blocks_done; }

  // A fragment header: the thresholds catch up with its time, and the
  // chart takes the next block, unless the series starts with it.
  void header() {
    if (live_ != nullptr) {
      events_.skip_header(
          [this](const rundata::PopulationLine& p) { live_->set(p.size, p.label, p.count); });
    } else {
      events_.skip_header();
    }
    std::uint32_t at = events_.header().ctime;
    BarsState& st = bars_state;
    if (follow_ && st.upcount <= at) {
      // The first threshold past the header's time, in one step.
      st.upcount += ((at - st.upcount) / interval_ + 1) * interval_;
    }
    if (first_) {
      first_ = false;
    } else if (refreshes()) {
      refresh();
    }
  }

  // An event: the time, a block change at its threshold, its bar, the
  // frames and keys; headless, then the quiet run of events after it. False
  // when the user stops the replay.
  bool event() {
    BarsState& st = bars_state;
    const rundata::last_out& met = events_.event();
    now_ = rundata::clock_instant(met);
    // Followed, an empty chart (the run has just begun) is filled at the
    // next million rather than at the end of the window.
    const bool first_bars = live_ != nullptr && met.ctime > otime_ && population.num_sp == 0;
    if (met.ctime > otime_) {
      if (driver_.batch) {
        st.time_due = static_cast<long>(met.ctime);
      } else {
        time_update(met.ctime);
      }
      otime_ = met.ctime;
    }
    if (refreshes() && st.upcount <= met.ctime) {
      st.upcount += static_cast<std::uint64_t>(interval_);
      refresh();
    } else if (first_bars) {
      refresh();
    }
    // The block may have set the clock of this event.
    const rundata::last_out& lo = events_.event();
    if (live_ != nullptr) {
      live_->count(lo);
      live_status(events_, false);
    }
    int i = count_event(lo, st.inst);
    if (i >= 0 && !driver_.batch) {
      bar_draw(i);  // the console may show any event
    }
    const double clock = rundata::clock_millions(lo.ctime, lo.time);
    display_count_event(framed_, frames_, clock);
    if (display_poll(driver_, clock)) {
      if (followed_ != nullptr) {
        followed_->escaped = true;
      }
      return false;
    }
    if (driver_.batch) {
      count_quiet();
    }
    return true;
  }

  // The events up to the next that needs more than its bar moved.
  void count_quiet() {
    if (frames_.next_time != frame_time_) {
      frame_time_ = frames_.next_time;
      quiet_.instant_stop = display_frame_instant(frames_);
    }
    quiet_.ctime_stop = std::uint64_t{otime_} + 1;
    if (refreshes()) {
      quiet_.ctime_stop = std::min(quiet_.ctime_stop, bars_state.upcount);
    }
    quiet_.events = display_events_before_frame(frames_);
    std::size_t run = count_quiet_run(events_.rest(), quiet_, bars_state.inst);
    if (run > 0) {
      events_.advance(run);
      frames_.events += static_cast<long>(run);
      now_ = rundata::clock_instant(events_.event());
    }
  }

  // The next block takes over the chart, and the counts on from its time.
  void refresh() {
    time_draw_due();
    if (bars_state.draw) {
      bars_draw_all();
    }
    if (do_bupdate(true)) {
      events_.set_clock(population.block_ctime, population.block_time);
      if (bars_state.draw) {
        bars_update();
      }
    }
    bars_give_data(driver_, now_);
    // Frames spaced over the run take no extra one at a redraw, so a run of
    // many windows still gives about kAutoFrames.
    if (driver_.frame && !driver_.frame_auto) {
      driver_.frame();
    }
  }

  // The one frame hook: the chart as it stands goes to the screen and its
  // numbers to the data, then the caller takes the frame.
  void frame() {
    time_draw_due();
    if (bars_state.draw) {
      bars_draw_all();
    }
    bars_give_data(driver_, now_);
    if (driver_.frame) {
      driver_.frame();
    }
  }

  const DisplayDriver& driver_;
  EventStream& events_;
  DisplayDriver framed_;     // driver_, its frames taken through frame()
  FrameSchedule frames_;     // when the animation takes its frames
  QuietLimits quiet_;        // how far a quiet run may go
  double frame_time_ = -1;   // the frame time quiet_.instant_stop was found for
  int interval_ = 0;         // the update interval of the first block
  bool follow_ = false;      // the chart follows the window blocks
  bool first_ = true;        // nothing of the series met yet
  unsigned long otime_ = 0;  // the last million the time value showed
  std::uint64_t now_ = 0;    // the instant of the last event counted
  LiveCounts* live_;         // a followed run's counts, null otherwise
  LiveFollow* followed_;     // a followed run's stream and Esc, null otherwise
};

// Opens the summary and the series as v names them; the result holds the
// message of what failed, and the summary's kind once it opened.
BarsResult bars_open(const BarsValues& v, EventStream& events) {
  BarsResult result = population_open_replay(v.directory, v.genotypes);
  if (result.error.empty() && !events.open(v.directory, v.ifile)) {
    population_close_summary();
    result.error = msg::kRunFileNotFound;
  }
  return result;
}

// The screen and the first block's chart.
void bars_start_chart(bool next_block) {
  BarsState& st = bars_state;
  if (st.draw) {
    barst_setup(graphics::screen.y_res, st.nbr, st.genotypes);
    device::setgraphmode(graphics::screen.graphics_mode);
    st.maxcolor = device::getmaxcolor();
    st.barcolor = st.maxcolor > 1 ? st.maxcolor - 1 : st.maxcolor;
  }
  st.blocks_done = false;
  st.charted = false;
  st.time_due = -1;
  st.update.reset();
  do_bupdate(next_block);
}

}  // namespace

kit::Refusal bars_check(const BarsValues& v, int field) {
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

namespace {

// The display of a run followed as it is written: the chart is open while
// the run is awaited, and its blocks are made of the counts so far. Esc,
// taken while the run was awaited, leaves at once; the idle end waits for
// Esc as the end of a replay does.
BarsResult bars_live(const BarsValues& v, const DisplayDriver& driver) {
  BarsState& st = bars_state;
  st.genotypes = v.genotypes != 0;
  st.follow = true;
  LiveCounts counts(st.genotypes);
  LiveFollow followed;
  EventStream events = live_stream(*v.live, driver, followed);
  followed.stream = &events;
  const BarsPass* pass_now = nullptr;
  population_open_live([&] {
    const std::uint64_t t = pass_now != nullptr ? pass_now->now() : 0;
    return counts.block(static_cast<std::uint32_t>(t / rundata::kMillion),
                        static_cast<std::uint32_t>(t % rundata::kMillion), v.live_window);
  });
  bars_start_chart(true);
  display_pace_start(0, 0);
  BarsResult result;
  result.genotypes = v.genotypes;
  std::uint64_t now = 0;
  if (events.open(v.directory, v.ifile)) {
    BarsPass pass(driver, events, 0, 0, &counts, &followed);
    pass_now = &pass;
    pass.run();
    now = pass.now();
    pass_now = nullptr;
    result.error = events.failed() ? events.error() : events.follower()->trouble();
  } else if (!followed.escaped) {
    result.error = msg::kRunFileNotFound;
  }
  result.update = st.update;
  events.close();
  population_close_summary();
  bars_draw_all();
  bars_give_data(driver, now);
  if (followed.escaped) {
    device::restorecrtmode();
  } else {
    display_finish(driver);
  }
  return result;
}

}  // namespace

BarsResult bars_replay(const BarsValues& v, const DisplayDriver& driver) {
  BarsState& st = bars_state;
  st.nbr = v.nbr;
  st.inst = population_axis(v.xaxis) != Axis::kPop;  // an axis that is neither: the form's first
  st.draw = driver.draw || !driver.batch;
  st.follow = v.udisplay != 0;
  if (v.live) {
    return bars_live(v, driver);
  }
  // Headless, the events come decoded ahead.
  EventStream events(driver.batch && driver.decode_ahead);
  BarsResult result = bars_open(v, events);
  if (!result.error.empty()) {
    return result;
  }
  st.genotypes = *result.genotypes != 0;
  // The span paces the console and spaces automatic frames; reading it
  // parses every record of the summary, so a batch without those skips it.
  double span_start = 0, span_end = 0;
  if (!driver.batch || driver.frame_auto) {
    population_time_span(span_start, span_end);
  }
  bars_start_chart(st.follow);
  events.set_clock(population.block_ctime, population.block_time);
  if (!driver.batch) {
    display_pace_start(span_start, span_end);
  }
  BarsPass pass(driver, events, span_start, span_end);
  pass.run();
  // The bars as far as the series could be read, then why it stopped there.
  result.error = events.failed() ? events.error() : std::string();
  result.update = st.update;
  events.close();
  population_close_summary();
  time_draw_due();
  if (st.draw) {
    bars_draw_all();
  }
  bars_give_data(driver, pass.now());
  if (st.draw) {
    display_finish(driver);
  }
  return result;
}

BarsResult bars_numbers(const BarsValues& v, DisplayData& data, long refresh_events) {
  return bars_replay(v, display_numbers(data, refresh_events));
}

}  // namespace displays
