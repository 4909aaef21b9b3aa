// Text output into window pages. Explicit positions are clipped to the page;
// the cursor position (-1, -1) writes and moves on, with a pending wrap at the
// right edge so that a row filled to its end and then "\n" gives one new row,
// not two. vdispstr adds word wrap and scrolls the page at its bottom.
#include <cstdarg>
#include <cstdio>
#include <string>

#include "platform/kit/kit_state.h"

namespace kit {
namespace {

std::uint8_t attr_of(const Window& win, int attr) {
  return attr == -1 ? win.attr : static_cast<std::uint8_t>(attr);
}

void scroll_up(Window& win) {
  std::move(win.page.begin() + win.page_cols, win.page.end(), win.page.begin());
  std::fill(win.page.end() - win.page_cols, win.page.end(), console::Cell{' ', win.attr});
}

// Starts the next row at the cursor; scrolls when it was the last one, which
// only text written at the cursor does.
void new_row(Window& win, bool scroll) {
  win.cur_col = 0;
  if (win.cur_row + 1 < win.page_rows) {
    ++win.cur_row;
  } else if (scroll) {
    scroll_up(win);
  }
}

// One character at the cursor. Past the end of the page it is dropped unless
// the page scrolls.
void put_at_cursor(Window& win, std::uint8_t ch, std::uint8_t attr, bool scroll) {
  if (win.cur_col >= win.page_cols) {
    if (!scroll && win.cur_row + 1 >= win.page_rows) {
      return;
    }
    new_row(win, scroll);
  }
  win.cell(win.cur_row, win.cur_col) = console::Cell{ch, attr};
  ++win.cur_col;
}

void put_text(int w, int row, int col, int attr, std::string_view text) {
  Window* win = window_of(w);
  if (win == nullptr) {
    return;
  }
  const std::uint8_t a = attr_of(*win, attr);
  if (row == -1 || col == -1) {
    for (char ch : text) {
      put_at_cursor(*win, static_cast<std::uint8_t>(ch), a, false);
    }
  } else if (row >= 0 && row < win->page_rows) {
    for (std::size_t i = 0; i < text.size(); ++i) {
      const int c = col + static_cast<int>(i);
      if (c >= 0 && c < win->page_cols) {
        win->cell(row, c) = console::Cell{static_cast<std::uint8_t>(text[i]), a};
      }
    }
  }
  kit_state.dirty = true;
}

std::string format_v(const char* format, std::va_list args) {
  std::va_list copy;
  va_copy(copy, args);
  const int n = std::vsnprintf(nullptr, 0, format, copy);
  va_end(copy);
  std::string out(n > 0 ? n : 0, '\0');
  if (n > 0) {
    std::vsnprintf(out.data(), out.size() + 1, format, args);
  }
  return out;
}

}  // namespace

void vratputs(int w, int row, int col, int attr, std::string_view text) {
  put_text(w, row, col, attr, text);
}

void vratputf(int w, int row, int col, int attr, const char* format, ...) {
  std::va_list args;
  va_start(args, format);
  const std::string text = format_v(format, args);
  va_end(args);
  put_text(w, row, col, attr, text);
}

void vatputf(int w, int row, int col, const char* format, ...) {
  std::va_list args;
  va_start(args, format);
  const std::string text = format_v(format, args);
  va_end(args);
  put_text(w, row, col, -1, text);
}

void vratputc(int w, int row, int col, int attr, int ch) {
  const char c = static_cast<char>(ch);
  put_text(w, row, col, attr, std::string_view(&c, 1));
}

void vatputa(int w, int row, int col, int attr) {
  Window* win = window_of(w);
  if (win == nullptr) {
    return;
  }
  if (row == -1 || col == -1) {
    row = win->cur_row;
    col = win->cur_col;
  }
  if (row >= 0 && row < win->page_rows && col >= 0 && col < win->page_cols) {
    win->cell(row, col).attr = attr_of(*win, attr);
    kit_state.dirty = true;
  }
}

void vdispstr(int w, std::string_view text) {
  Window* win = window_of(w);
  if (win == nullptr) {
    return;
  }
  std::size_t i = 0;
  while (i < text.size()) {
    const char ch = text[i];
    if (ch == '\n') {
      new_row(*win, true);
      ++i;
    } else if (ch == ' ') {
      // A blank that falls on the wrap is dropped: the next row starts with
      // the next word.
      if (win->cur_col < win->page_cols) {
        put_at_cursor(*win, ' ', win->attr, true);
      } else if (win->wrap) {
        new_row(*win, true);
      } else {
        put_at_cursor(*win, ' ', win->attr, true);
      }
      ++i;
    } else {
      std::size_t end = text.find_first_of(" \n", i);
      if (end == std::string_view::npos) {
        end = text.size();
      }
      const int len = static_cast<int>(end - i);
      if (win->wrap && win->cur_col > 0 && win->cur_col + len > win->page_cols &&
          len <= win->page_cols) {
        new_row(*win, true);
      }
      for (; i < end; ++i) {
        put_at_cursor(*win, static_cast<std::uint8_t>(text[i]), win->attr, true);
      }
    }
  }
  kit_state.dirty = true;
}

}  // namespace kit
