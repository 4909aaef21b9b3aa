// The window functions. Each builds its window the same way (create, view at
// offset 0,0, place, frame, title, show), which wigenlp does for all framed
// ones; the message windows differ only in size, colours and what they wait
// for.
#include "shell/windows.h"

#include <algorithm>

#include "platform/console/keys.h"
#include "platform/console/screen.h"
#include "platform/kit/forms.h"

namespace shell {

// Both handles are set while an error is on screen, since wierror calls wipak before it deletes
// its own window; each goes back to -1 once its window is deleted.
WindowState window_state;

namespace {

namespace keys = console::keys;

// x is the row and y the column. The window is returned not yet shown, so a caller writes its text
// first and then calls kit::visible.
int line_window(int x, int y, int cols, bool framed, std::string_view title) {
  const int w = kit::vcreat(1, cols, 0x09, 0);
  kit::vwind(w, 1, cols, 0, 0);
  kit::vlocate(w, x, y);
  if (framed) {
    kit::vframe(w, 0x09, kit::kFrameSingle);
    kit::vmtitle(w, 1, 0, 0x09, title);
  }
  return w;
}

}  // namespace

void wind_setup() {
  kit::pclrattr(0x0B);
  kit::vde_curr.prm_norm[0] = 0x0B;
  kit::vde_curr.prm_sel[0] = 0x0F;
  kit::vde_curr.fld_norm[0] = 0x0B;
  kit::vde_curr.fld_sel[0] = 0x03;
}

// Page and view have the same size here, so the window has nothing to scroll.
int wigen(int rp, int cp, int rs, int cs, const kit::FrameSet& frame, std::string_view title) {
  return wigenlp(rp, cp, rs, cs, rs, cs, frame, title);
}

int wigenlp(int row_pos,
            int col_pos,
            int row_siz_log,
            int col_siz_log,
            int row_siz_phy,
            int col_siz_phy,
            const kit::FrameSet& frame,
            std::string_view title) {
  const int w = kit::vcreat(row_siz_log, col_siz_log, 0x0B, 0);
  kit::vwind(w, row_siz_phy, col_siz_phy, 0, 0);
  kit::vlocate(w, row_pos, col_pos);
  kit::vframe(w, 0x0F, frame);
  kit::vmtitle(w, 1, 0, 0x0F, title);
  kit::visible(w, 1, 0);
  return w;
}

int wiinv(int x, int y, std::string_view mes) {
  // The two extra columns leave a blank on each side of the text, which starts at column 1: a
  // 10-character message gets 12 columns.
  const int w = line_window(x, y, static_cast<int>(mes.size()) + 2, true, "instructions");
  kit::vratputs(w, 0, 1, 0x0B, mes);
  kit::visible(w, 1, 0);
  return w;
}

int wint(int x, int y, std::string_view mes) {
  const int w = line_window(x, y, static_cast<int>(mes.size()) + 2, false, "");
  kit::vratputs(w, 0, 1, 0x0B, mes);
  kit::visible(w, 1, 0);
  return w;
}

void wipak(int rp, int cp) {
  // 13 characters of text plus a blank on each side.
  const int w = line_window(rp, cp, 15, true, "");
  window_state.whpak = w;
  kit::vratputs(w, 0, 1, 0x0B, "press any key");
  kit::visible(w, 1, 0);
  // Blocks until a key comes; that key is used up here and not passed on to the caller.
  kit::getkey();
  kit::vdelete(w, 0);
  window_state.whpak = -1;
}

namespace {

// The longest message a window shows whole: its frame fills the 80 columns.
constexpr std::size_t kWidestMessage = console::TextScreen::kCols - 4;

// A window of mes titled title at (rp, cp) with the prompt three rows
// below; both are gone after one key. A message that would run past the
// right edge moves the two windows left until it fits (the commands' own
// messages all fit at their columns); one too long for the screen is cut.
void message_window(int rp, int cp, const char* title, std::string_view mes) {
  std::string shown(mes);
  if (shown.size() > kWidestMessage) {
    shown = shown.substr(0, kWidestMessage - 3) + "...";
  }
  const int cols =
      std::max(static_cast<int>(std::string_view(title).size()), static_cast<int>(shown.size())) +
      2;
  cp = std::max(1, std::min(cp, console::TextScreen::kCols - 1 - cols));
  const int w = line_window(rp, cp, cols, true, title);
  window_state.wherror = w;
  kit::vratputs(w, 0, 1, 0x09, shown);
  kit::visible(w, 1, 1);
  wipak(rp + 3, cp);
  kit::vdelete(w, 0);
  window_state.wherror = -1;
}

}  // namespace

void wierror(int rp, int cp, std::string_view mes) {
  message_window(rp, cp, "error", mes);
}

void winotice(int rp, int cp, std::string_view mes) {
  message_window(rp, cp, "warning", mes);
}

void scroll(int page, int wi) {
  for (;;) {
    const int key = kit::getkey();
    switch (key) {
      case keys::kEsc:
        return;
      case keys::kUp:
        kit::vmovedir(wi, -1, 0);
        break;
      case keys::kDown:
        kit::vmovedir(wi, 1, 0);
        break;
      case keys::kLeft:
        kit::vmovedir(wi, 0, 1);
        break;
      case keys::kRight:
        kit::vmovedir(wi, 0, -1);
        break;
      case keys::kPgUp:
        kit::vmovedir(wi, -page, 0);
        break;
      case keys::kPgDn:
        kit::vmovedir(wi, page, 0);
        break;
      default:
        break;
    }
  }
}

// The page holds all n rows while the view shows at most kListShown: 50 rows make a 50-row page
// with 21 visible, and scroll_list reaches the rest. Its -1 for an empty list can be handed to
// scroll_list as it is.
int wilist(const std::vector<std::string>& rows, int cols, int text_col, int attr) {
  const int n = static_cast<int>(rows.size());
  if (n == 0) {
    return -1;
  }
  const int w = kit::vcreat(n, cols, attr, 1);
  kit::vwind(w, std::min(n, kListShown), cols, 0, 0);
  kit::vlocate(w, 2, 8);
  kit::vframe(w, attr, kit::kFrameSingle);
  for (int i = 0; i < n; ++i) {
    kit::vratputs(w, i, text_col, attr, rows[static_cast<std::size_t>(i)]);
  }
  kit::visible(w, 1, 1);
  return w;
}

void scroll_list(int wi, int rows) {
  if (wi >= 0) {
    // A page of 20 in a view of 21 keeps one row in sight as a landmark; a list of 10 rows,
    // already fully visible, gets 9.
    scroll(rows > kListShown ? 20 : rows - 1, wi);
    return;
  }
  while (kit::getkey() != keys::kEsc) {
  }
}

}  // namespace shell
