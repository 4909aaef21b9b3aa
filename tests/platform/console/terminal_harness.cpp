// A small program over the terminal console alone, for the tmux tests: it
// shows a text screen (colours, a double frame, the code of the last key),
// and on 'g' a moving graphics screen until the next key. Alt-Q ends it;
// --graphics METHOD picks the graphics as quorin's option does.
#include <cstdio>
#include <cstring>
#include <string_view>

#include "platform/console/console.h"
#include "platform/console/keys.h"
#include "platform/console/screen.h"
#include "platform/console/terminal_console.h"

namespace {

void put(console::TextScreen& s, int row, int col, std::string_view text, std::uint8_t attr) {
  for (char c : text) {
    if (col < console::TextScreen::kCols) {
      s.at(row, col++) = {static_cast<std::uint8_t>(c), attr};
    }
  }
}

void draw_frame(console::TextScreen& s) {
  // code page 437 double frame: C9 CD BB / BA / C8 CD BC
  s.at(5, 10) = {0xC9, 0x0F};
  s.at(5, 40) = {0xBB, 0x0F};
  s.at(8, 10) = {0xC8, 0x0F};
  s.at(8, 40) = {0xBC, 0x0F};
  for (int c = 11; c < 40; ++c) {
    s.at(5, c) = s.at(8, c) = {0xCD, 0x0F};
  }
  for (int r = 6; r < 8; ++r) {
    s.at(r, 10) = s.at(r, 40) = {0xBA, 0x0F};
  }
  put(s, 6, 12, "\x1e\x1f arrows, Esc, F1-F10", 0x0B);
  put(s, 7, 12, "g graphics, Alt-Q quits", 0x1E);
}

// Sixteen colour bands, with a bar that moves with the frame number.
void draw_graphics(console::Framebuffer& fb, int frame) {
  for (int y = 0; y < fb.height; ++y) {
    for (int x = 0; x < fb.width; ++x) {
      std::uint8_t c = static_cast<std::uint8_t>(x * 16 / fb.width);
      if (y >= 200 && y < 280 && x >= frame % fb.width && x < frame % fb.width + 40) {
        c = 15;
      }
      fb.pixels[static_cast<std::size_t>(y) * fb.width + x] = c;
    }
  }
  ++fb.version;
}

}  // namespace

int main(int argc, char** argv) {
  console::GraphicsMethod method = console::GraphicsMethod::kAuto;
  if (argc == 3 && std::strcmp(argv[1], "--graphics") == 0) {
    auto m = console::parse_graphics_method(argv[2]);
    if (!m) {
      std::fprintf(stderr, "terminal_harness: unknown graphics method %s\n", argv[2]);
      return 2;
    }
    method = *m;
  }
  static console::TextScreen screen;
  static console::Framebuffer fb;
  for (console::Cell& c : screen.cells) {
    c = {' ', 0x0B};
  }
  put(screen, 0, 0, "terminal harness", 0x0F);
  draw_frame(screen);
  console::attach_text(&screen);
  console::attach_graphics(&fb);
  auto terminal = console::make_terminal_console(method);
  if (!terminal) {
    return 1;
  }
  console::install(std::move(terminal));
  for (;;) {
    int key = console::active().read_key();
    if (key == console::keys::alt('q')) {
      console::die(0);
    }
    if (key == 'g') {
      // The text screen stays as it was, to be compared after graphics.
      console::active().set_mode(console::Mode::kGraphics);
      for (int frame = 0; !console::active().key_waiting(); frame += 4) {
        draw_graphics(fb, frame);
      }
      console::active().read_key();
      console::active().set_mode(console::Mode::kText);
      continue;
    }
    char line[40];
    std::snprintf(line, sizeof line, "last key: 0x%04X", key);
    put(screen, 2, 0, line, 0x0F);
  }
}
