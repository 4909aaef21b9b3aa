// Windows of the kit and the composition of the screen: the desktop first,
// then every shown window bottom to top, clipped to 80x25. Composing is lazy
// (on getkey, gfkbhit and screen()) so that a replay writing a counter per
// event costs a cell write, not a screen.
#include <algorithm>
#include <chrono>

#include "platform/console/console.h"
#include "platform/kit/kit_state.h"

namespace kit {

// Every handle in zorder must also be a key of windows, because compose looks them up with at(),
// which throws on a missing one.
KitState kit_state;

// The pointer stays valid until that window is erased, since adding others does not move map
// nodes. With no current window, -1 finds nothing and gives null, as handles start at 1.
Window* window_of(int w) {
  if (w == -1) {
    w = kit_state.current;
  }
  auto it = kit_state.windows.find(w);
  return it == kit_state.windows.end() ? nullptr : &it->second;
}

namespace {

// Sizes are limited before offsets because the offset limits depend on them. For a page of 100
// rows and a view of 25, row0 = 90 becomes 75.
void clamp_view(Window& win) {
  win.view_rows = std::clamp(win.view_rows, 0, win.page_rows);
  win.view_cols = std::clamp(win.view_cols, 0, win.page_cols);
  win.row0 = std::clamp(win.row0, 0, win.page_rows - win.view_rows);
  win.col0 = std::clamp(win.col0, 0, win.page_cols - win.view_cols);
  kit_state.dirty = true;
}

void unstack(int w) {
  auto& z = kit_state.zorder;
  z.erase(std::remove(z.begin(), z.end(), w), z.end());
}

// h must be a live handle. When it is already current its prev_current is left alone, as otherwise
// the window would name itself as its predecessor.
void make_current(int h) {
  if (kit_state.current != h) {
    kit_state.windows.at(h).prev_current = kit_state.current;
    kit_state.current = h;
  }
  kit_state.dirty = true;
}

// Clips cell by cell, so windows and frames may lie partly or wholly off the screen.
void put(console::TextScreen& s, int row, int col, std::uint8_t ch, std::uint8_t attr) {
  if (row >= 0 && row < console::TextScreen::kRows && col >= 0 &&
      col < console::TextScreen::kCols) {
    s.at(row, col) = console::Cell{ch, attr};
  }
}

// The frame lies one cell outside the visible part and takes no page cells, so a window located at
// row 0 shows no top edge or title. The title is cut to the view's width and centred: 7 characters
// in 20 columns start 6 columns in.
void draw_frame(console::TextScreen& s, const Window& win) {
  const int top = win.scr_row - 1;
  const int left = win.scr_col - 1;
  const int bottom = win.scr_row + win.view_rows;
  const int right = win.scr_col + win.view_cols;
  const auto& f = win.frame;
  const std::uint8_t a = win.frame_attr;
  for (int c = left + 1; c < right; ++c) {
    put(s, top, c, f[kHoriz], a);
    put(s, bottom, c, f[kHoriz], a);
  }
  for (int r = top + 1; r < bottom; ++r) {
    put(s, r, left, f[kVert], a);
    put(s, r, right, f[kVert], a);
  }
  put(s, top, left, f[kTopLeft], a);
  put(s, top, right, f[kTopRight], a);
  put(s, bottom, right, f[kBottomRight], a);
  put(s, bottom, left, f[kBottomLeft], a);
  const int len = std::min<int>(win.title.size(), win.view_cols);
  const int start = win.scr_col + (win.view_cols - len) / 2;
  for (int i = 0; i < len; ++i) {
    put(s, top, start + i, static_cast<std::uint8_t>(win.title[i]), win.title_attr);
  }
}

void compose() {
  console::TextScreen& s = kit_state.screen;
  s.cells.fill(kit_state.desktop);
  for (int h : kit_state.zorder) {
    const Window& win = kit_state.windows.at(h);
    if (win.framed) {
      draw_frame(s, win);
    }
    for (int r = 0; r < win.view_rows; ++r) {
      for (int c = 0; c < win.view_cols; ++c) {
        // Screen cells map to the page through the view offset: with row0 = 2, col0 = 0 and 40
        // page columns, r = 1, c = 5 reads index 3 * 40 + 5 = 125.
        const console::Cell& cell = win.page[(win.row0 + r) * win.page_cols + win.col0 + c];
        put(s, win.scr_row + r, win.scr_col + c, cell.ch, cell.attr);
      }
    }
  }
  s.cursor_shown = false;
  if (const Window* win = window_of(-1); win && kit_state.cursor_on && win->shown) {
    s.cursor_row = win->scr_row + win->cur_row - win->row0;
    // A pending wrap leaves cur_col equal to page_cols, one past the row, so the cursor is shown
    // on the last column instead.
    s.cursor_col = win->scr_col + std::min(win->cur_col, win->page_cols - 1) - win->col0;
    s.cursor_shown = s.cursor_row >= 0 && s.cursor_row < console::TextScreen::kRows &&
                     s.cursor_col >= 0 && s.cursor_col < console::TextScreen::kCols;
  }
  kit_state.dirty = false;
}

}  // namespace

// The new window is hidden, with its whole page in view, until visible puts it in the z-order.
// Sizes are at least 1, so the page has a cell and the cursor limits in lcurset are valid.
int vcreat(int rows, int cols, int attr, int cur) {
  Window win;
  win.page_rows = std::max(rows, 1);
  win.page_cols = std::max(cols, 1);
  win.attr = static_cast<std::uint8_t>(attr);
  win.page.assign(win.page_rows * win.page_cols, console::Cell{' ', win.attr});
  win.view_rows = win.page_rows;
  win.view_cols = win.page_cols;
  const int h = kit_state.next_handle++;
  kit_state.windows.emplace(h, std::move(win));
  if (cur == 1) {
    make_current(h);
  }
  return h;
}

void vwind(int w, int rows, int cols, int row0, int col0) {
  if (Window* win = window_of(w)) {
    win->view_rows = rows;
    win->view_cols = cols;
    win->row0 = row0;
    win->col0 = col0;
    clamp_view(*win);
  }
}

// Moves the view relative to its present offset and stops at the page edges, so scrolling too far
// is harmless to the offsets.
void vmovedir(int w, int rows, int cols) {
  if (Window* win = window_of(w)) {
    win->row0 += rows;
    win->col0 += cols;
    clamp_view(*win);
  }
}

// The position is that of the first visible cell, not of the frame, and is not limited to the
// screen.
void vlocate(int w, int row, int col) {
  if (Window* win = window_of(w)) {
    win->scr_row = row;
    win->scr_col = col;
    kit_state.dirty = true;
  }
}

void vframe(int w, int attr, const FrameSet& frame) {
  if (Window* win = window_of(w)) {
    win->framed = true;
    win->frame = frame;
    win->frame_attr = static_cast<std::uint8_t>(attr);
    kit_state.dirty = true;
  }
}

void vmtitle(int w, int, int, int attr, std::string_view title) {
  if (Window* win = window_of(w)) {
    win->title = title;
    win->title_attr = static_cast<std::uint8_t>(attr);
    kit_state.dirty = true;
  }
}

void visible(int w, int on, int cur) {
  Window* win = window_of(w);
  if (win == nullptr) {
    return;
  }
  const int h = w == -1 ? kit_state.current : w;
  // Removing the handle first keeps it in the stack at most once, and showing a window again
  // raises it: showing 1 in {1, 2, 3} gives {2, 3, 1}.
  unstack(h);
  win->shown = on == 1;
  if (win->shown) {
    kit_state.zorder.push_back(h);
  }
  if (cur == 1) {
    make_current(h);
  }
  kit_state.dirty = true;
}

void vcurrent(int w) {
  if (window_of(w) != nullptr && w != -1) {
    make_current(w);
  }
}

// Takes page coordinates, not view ones. Limiting the column to the last cell also cancels a
// pending wrap.
void lcurset(int w, int row, int col) {
  if (Window* win = window_of(w)) {
    win->cur_row = std::clamp(row, 0, win->page_rows - 1);
    win->cur_col = std::clamp(col, 0, win->page_cols - 1);
    kit_state.dirty = true;
  }
}

void vdelete(int w, int) {
  const int h = w == -1 ? kit_state.current : w;
  auto it = kit_state.windows.find(h);
  if (it == kit_state.windows.end()) {
    return;
  }
  // Read before the erase, which destroys the window holding it.
  const int prev = it->second.prev_current;
  kit_state.windows.erase(it);
  unstack(h);
  if (kit_state.current == h) {
    // The predecessor may have been deleted in the meantime. Then no window is current, as the
    // search goes back one step only.
    kit_state.current = window_exists(prev) ? prev : -1;
  }
  kit_state.dirty = true;
}

// Affects later vdispstr calls only; text already in the page stays as it is, so nothing needs
// composing.
void wordwrap(int w, int on) {
  if (Window* win = window_of(w)) {
    win->wrap = on == 1;
  }
}

void pclrattr(int attr) {
  kit_state.desktop = console::Cell{' ', static_cast<std::uint8_t>(attr)};
  kit_state.dirty = true;
}

// Composes before waiting, so that cell writes made since the last compose are in the screen when
// the key is read.
int getkey() {
  screen();
  return console::active().read_key();
}

int gfkbhit() {
  // A replay polls after every event; composing at most every 20 ms keeps a
  // terminal's view of a progress window current at the cost of nothing.
  const auto now = std::chrono::steady_clock::now();
  // A skipped poll leaves dirty set, so its changes reach a later compose. Polls 5 and 15 ms after
  // the last one here do nothing; one at 25 ms composes.
  if (kit_state.dirty && now - kit_state.last_poll_compose > std::chrono::milliseconds(20)) {
    kit_state.last_poll_compose = now;
    screen();
  }
  return console::active().key_waiting() ? 1 : 0;
}

// Unlike getkey, this does not compose, so pending writes stay pending during the wait.
int gfwait(long ms) {
  return console::active().wait_key(ms) ? 1 : 0;
}

void gfstatus(const std::string& text) {
  console::active().set_status(text);
}

void vbeep() {
  console::active().beep();
}

void vexit(int code) {
  kit_state.windows.clear();
  kit_state.zorder.clear();
  kit_state.current = -1;
  console::die(code);
}

void kit_set_quit(int key, void (*quit)()) {
  kit_state.quit_key = key;
  kit_state.quit = quit;
}

// Key 0 never quits, since a quit_key of 0 means none is set. If the quit function returns, the
// caller goes on handling the key.
void kit_quit_if(int key) {
  if (key != 0 && key == kit_state.quit_key && kit_state.quit != nullptr) {
    kit_state.quit();
  }
}

bool window_exists(int w) {
  return kit_state.windows.count(w) != 0;
}

// The reference is to the shared screen, whose contents change with the next compose.
const console::TextScreen& screen() {
  if (kit_state.dirty) {
    compose();
  }
  return kit_state.screen;
}

void show_cursor(bool on) {
  kit_state.cursor_on = on;
  kit_state.dirty = true;
}

// Assigning over kit_state keeps its address, so the attached screen pointer remains good. Handles
// start again at 1, so one kept from before could name a different window.
void reset() {
  kit_state = KitState{};
  console::attach_text(&kit_state.screen);
}

}  // namespace kit
