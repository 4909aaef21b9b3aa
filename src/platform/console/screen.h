// The two screens a console can show: the 80x25 text screen of cells that the
// window kit owns, and the indexed framebuffer that the graphics device owns.
// Both are plain values so that tests can compare them directly.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace console {

// One text cell: a code page 437 byte and a PC text attribute (background in
// the high nibble, foreground in the low nibble).
struct Cell {
  std::uint8_t ch = ' ';
  std::uint8_t attr = 0x07;
  bool operator==(const Cell&) const = default;
};

struct TextScreen {
  static constexpr int kRows = 25;
  static constexpr int kCols = 80;
  std::array<Cell, kRows * kCols> cells{};  // row-major
  int cursor_row = 0;                       // hardware cursor position
  int cursor_col = 0;
  bool cursor_shown = false;  // whether a form field shows the cursor

  Cell& at(int row, int col) { return cells[row * kCols + col]; }
  const Cell& at(int row, int col) const { return cells[row * kCols + col]; }
};

// A text drawn on the graphics screen, kept beside its pixels so that a
// console too coarse for the 8x8 font can write it as characters instead.
struct TextLabel {
  int x = 0, y = 0;         // top-left pixel of the first character
  int size = 1;             // magnification: a character is 8*size pixels square
  std::uint8_t colour = 0;  // colour index of its pixels
  std::string text;         // code page 437 bytes
  bool operator==(const TextLabel&) const = default;
};

// Pixels of the graphics screen, one colour index (0..15) a byte, row-major.
struct Framebuffer {
  int width = 640;
  int height = 480;
  std::vector<std::uint8_t> pixels = std::vector<std::uint8_t>(640 * 480);
  std::uint64_t version = 0;  // bumped by every drawing operation
  // Texts drawn since the screen was last cleared, oldest first; one drawn
  // at the place of another replaces it. Whether a text is still to be seen
  // is read from the pixels (a bar may have erased it).
  std::vector<TextLabel> labels;
};

}  // namespace console
