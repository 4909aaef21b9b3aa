// The program's window functions over the kit: screen set-up, framed windows
// with titles, the instruction line, the "press any key" prompt, the error
// message and the keyboard loop that scrolls a window. Every text window of
// the program is opened through these.
#pragma once

#include <string_view>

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
// both are gone after one key.
void wierror(int rp, int cp, std::string_view mes);
// Moves the view of wi over its page with the arrows and Page Up/Down (by
// page rows) until Esc.
void scroll(int page, int wi);

}  // namespace shell
