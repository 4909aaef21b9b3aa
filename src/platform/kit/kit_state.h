// The kit's module state, shared by its window and text files only: the
// windows by handle, their z-order and the desktop. The menus and forms use
// the public operations.
#pragma once

#include <chrono>
#include <map>
#include <string>
#include <vector>

#include "platform/kit/windows.h"

namespace kit {

struct Window {
  int page_rows = 0;  // page size
  int page_cols = 0;
  std::vector<console::Cell> page;  // row-major page cells
  std::uint8_t attr = 0x07;         // the window's own attribute
  int view_rows = 0;                // visible part
  int view_cols = 0;
  int row0 = 0;  // page offset of the visible part
  int col0 = 0;
  int scr_row = 0;  // screen position of the first visible cell
  int scr_col = 0;
  bool framed = false;
  FrameSet frame{};  // valid when framed
  std::uint8_t frame_attr = 0x07;
  std::string title;  // shown in the top frame when framed
  std::uint8_t title_attr = 0x07;
  bool shown = false;     // in the z-order
  int cur_row = 0;        // cursor; cur_col == page_cols means a
  int cur_col = 0;        // wrap is pending
  bool wrap = false;      // word wrap for vdispstr
  int prev_current = -1;  // current before this one was made current,
                          // current again when this one is deleted

  console::Cell& cell(int r, int c) { return page[r * page_cols + c]; }
};

struct KitState {
  std::map<int, Window> windows;     // live windows by handle
  std::vector<int> zorder;           // shown windows, bottom first
  int current = -1;                  // handle of the current window
  int next_handle = 1;               // handles are never reused
  console::Cell desktop{' ', 0x07};  // what pclrattr left under the windows
  bool cursor_on = false;            // a form shows the cursor
  bool dirty = true;                 // screen needs composing
  console::TextScreen screen;        // the composed screen
  std::chrono::steady_clock::time_point last_poll_compose{};  // gfkbhit's last compose
  int quit_key = 0;                   // the key that ends the program from a form; 0: none
  void (*quit)() = nullptr;           // how the program ends then
};

extern KitState kit_state;

// The window for w (-1: the current one), or null.
Window* window_of(int w);

}  // namespace kit
