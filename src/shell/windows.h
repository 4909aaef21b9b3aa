// The program's window functions over the kit: screen set-up, framed windows
// with titles, the instruction line, the "press any key" prompt, the error
// message and the keyboard loop that scrolls a window. Every text window of
// the program is opened through these.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "platform/kit/windows.h"

namespace shell {

struct WindowState {
  int whpak = -1;    // the "press any key" window while it is shown
  int wherror = -1;  // the error window while it is shown
};
extern WindowState window_state;

// Clears the screen in 0x0B and sets the form colours.
void wind_setup();
// A framed, titled window of rs x cs at (rp, cp), shown, not current.
int wigen(int rp, int cp, int rs, int cs, const kit::FrameSet& frame, std::string_view title);
// The same with a page of row_siz_log x col_siz_log of which
// row_siz_phy x col_siz_phy are shown.
int wigenlp(int row_pos,
            int col_pos,
            int row_siz_log,
            int col_siz_log,
            int row_siz_phy,
            int col_siz_phy,
            const kit::FrameSet& frame,
            std::string_view title);
// The "instructions" line; the caller deletes it.
int wiinv(int x, int y, std::string_view mes);
// An unframed text line; the caller deletes it.
int wint(int x, int y, std::string_view mes);
// "press any key" at (rp, cp): waits for one key, then removes itself.
void wipak(int rp, int cp);
// The "error" window of mes at (rp, cp) with the prompt three rows below;
// both are gone after one key. A message that would pass the right edge
// moves both windows left; one wider than the screen is cut.
void wierror(int rp, int cp, std::string_view mes);
// The same titled "warning": a command that did its work says what it met.
void winotice(int rp, int cp, std::string_view mes);
// Moves the view of wi over its page with the arrows and Page Up/Down (by
// page rows) until Esc.
void scroll(int page, int wi);

// Rows a list window shows at most; a longer list scrolls.
inline constexpr int kListShown = 21;
// The listing window of Template and Probe: one row of text each (at column
// text_col, in attr) in a single frame at (2, 8), cols wide, shown, not
// current. -1 when there are no rows.
int wilist(const std::vector<std::string>& rows, int cols, int text_col, int attr);
// Waits for Esc over a list window of rows rows, scrolling it meanwhile
// (by 20 rows a page when it holds more than it shows); without a window
// (wi < 0) only waits.
void scroll_list(int wi, int rows);

}  // namespace shell
