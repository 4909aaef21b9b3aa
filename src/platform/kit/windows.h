// The text-window kit's windows, text output, screen and keys. A window is a
// page of cells of which a part (the view, at a page offset) is shown at a
// screen location, optionally framed and titled; visible windows are stacked
// in z-order and composed over the cleared desktop into one 80x25 TextScreen.
// The kit is a pure model of the screen: a console backend only shows it.
// Handles are ints; -1 as window, row, column or attribute means the current
// window, the cursor (which then advances), or the window's own attribute.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "platform/console/screen.h"

namespace kit {

// 11 box-drawing bytes of code page 437: horizontal, vertical, top-left,
// top-right, bottom-right, bottom-left, tee down, tee left, tee up, tee right,
// cross.
using FrameSet = std::array<std::uint8_t, 11>;
enum FramePart {
  kHoriz,
  kVert,
  kTopLeft,
  kTopRight,
  kBottomRight,
  kBottomLeft,
  kTeeDown,
  kTeeLeft,
  kTeeUp,
  kTeeRight,
  kCross
};
inline constexpr FrameSet kFrameSingle = {0xC4, 0xB3, 0xDA, 0xBF, 0xD9, 0xC0,
                                          0xC2, 0xB4, 0xC1, 0xC3, 0xC5};
inline constexpr FrameSet kFrameDouble = {0xCD, 0xBA, 0xC9, 0xBB, 0xBC, 0xC8,
                                          0xCB, 0xB9, 0xCA, 0xCC, 0xCE};

// Windows. vcreat returns a hidden window with a page of rows x cols cleared
// in attr, all of it in view, made current when cur is 1.
int vcreat(int rows, int cols, int attr, int cur);
// The visible part (clamped to the page) and the page offset (clamped so the
// view stays on the page).
void vwind(int w, int rows, int cols, int row0, int col0);
// Moves the page offset by rows and cols, clamped at the page edges.
void vmovedir(int w, int rows, int cols);
// Places the first visible cell (inside the frame) at screen row, col.
void vlocate(int w, int row, int col);
// Frames the window outside its visible part.
void vframe(int w, int attr, const FrameSet& frame);
// Writes title centred into the top frame. where and justify are taken for
// the classic calls (1, 0): the top frame, centred, is the only placement.
void vmtitle(int w, int where, int justify, int attr, std::string_view title);
// on 1: shows the window above all others; on 0: hides it. cur 1 makes it
// current.
void visible(int w, int on, int cur);
void vcurrent(int w);
void lcurset(int w, int row, int col);
// Removes the window; the screen shows again what it covered.
void vdelete(int w, int mode);
// Word wrap for vdispstr.
void wordwrap(int w, int on);

// Text. Text at an explicit position is clipped to its page row; text at the
// cursor moves the cursor on, to the next row at the page's right edge.
void vratputs(int w, int row, int col, int attr, std::string_view text);
void vratputf(int w, int row, int col, int attr, const char* format, ...)
    __attribute__((format(printf, 5, 6)));
void vatputf(int w, int row, int col, const char* format, ...)
    __attribute__((format(printf, 4, 5)));
void vratputc(int w, int row, int col, int attr, int ch);
// Changes the attribute of one cell, leaving its character.
void vatputa(int w, int row, int col, int attr);
// Writes at the cursor in the window's attribute: '\n' starts a new row,
// word wrap (when on) moves a word that does not fit to the next row, and
// writing past the last row scrolls the page up.
void vdispstr(int w, std::string_view text);

// Screen and keys.
void pclrattr(int attr);  // clears the desktop under all windows
int getkey();             // shows the screen, waits for a key
int gfkbhit();            // 1 when a key is waiting
int gfwait(long ms);      // waits up to ms (never headless); 1 when a key is waiting
// The status line (the terminal's last, below the screen), where the
// console has one; until the next, or a change of mode.
void gfstatus(const std::string& text);
void vbeep();
// Releases every window and ends the program with code.
[[noreturn]] void vexit(int code);
// The key that ends the program from a form too (Alt-Q), and how the program
// ends itself then (quit does not return); key 0 sets none.
void kit_set_quit(int key, void (*quit)());
// Ends the program the way kit_set_quit gave when key is that key.
void kit_quit_if(int key);

// Whether the handle names a live window.
bool window_exists(int w);
// The composed screen (what the console shows).
const console::TextScreen& screen();
// Shows or hides the hardware cursor at the current window's cursor (forms).
void show_cursor(bool on);
// Back to program start: no windows, a blank desktop; the screen is
// attached to the console again.
void reset();

}  // namespace kit
