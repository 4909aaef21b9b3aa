// A console for the unit tests of whatever draws text windows (the kit, the
// shell, the forms and displays): keys from a list, beeps counted, and the
// kit's screen read back as rows of UTF-8. Running out of keys throws, so a
// test that waits for a key it did not give fails instead of hanging.
#pragma once

#include <deque>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/console/console.h"
#include "platform/console/cp437.h"
#include "platform/kit/windows.h"

namespace testing_console {

class FakeConsole : public console::Console {
 public:
  std::deque<int> keys;  // still to be read
  int beeps = 0;
  int reads = 0;
  std::vector<std::string> statuses;  // every status line set, in order

  int read_key() override {
    if (keys.empty()) {
      throw std::runtime_error("the test gave no more keys");
    }
    ++reads;
    const int k = keys.front();
    keys.pop_front();
    return k;
  }
  bool key_waiting() override { return !keys.empty(); }
  void beep() override { ++beeps; }
  void set_status(const std::string& text) override { statuses.push_back(text); }
  void set_mode(console::Mode) override {}
  void present() override {}
  void restore() override {}
};

// Puts the kit back to program start over a fresh FakeConsole and returns it.
inline FakeConsole& fresh_kit() {
  auto fake = std::make_unique<FakeConsole>();
  FakeConsole& ref = *fake;
  console::install(std::move(fake));
  kit::reset();
  return ref;
}

// Screen row r as UTF-8, trailing blanks removed.
inline std::string row(int r) {
  const console::TextScreen& s = kit::screen();
  std::string out;
  for (int c = 0; c < console::TextScreen::kCols; ++c) {
    console::append_utf8(out, console::cp437_to_unicode(s.at(r, c).ch));
  }
  out.erase(out.find_last_not_of(' ') + 1);
  return out;
}

// A window of rows x cols whose cell (r, c) holds the letter 'A' + r in
// attribute c, so the first cell shown tells the page offset.
inline int lettered_window(int rows, int cols) {
  const int w = kit::vcreat(rows, cols, 0x07, 0);
  for (int r = 0; r < rows; ++r) {
    for (int c = 0; c < cols; ++c) {
      kit::vratputc(w, r, c, c, 'A' + r);
    }
  }
  return w;
}

// Rows first..last, one string each.
inline std::vector<std::string> rows(int first, int last) {
  std::vector<std::string> out;
  for (int r = first; r <= last; ++r) {
    out.push_back(row(r));
  }
  return out;
}

}  // namespace testing_console
