// Where the texts of the graphics screen go in a picture of half blocks: a
// cell is two pixel rows of a coarse picture, too few for the 8x8 font, so
// each text that can still be seen is written as characters in its colour.
// Start at text_cells.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/console/screen.h"

namespace console {

// A cell of the half-block picture that shows a text: a character of it,
// or a blank under its glyphs, in the text's colour.
struct TextCell {
  char32_t ch = U' ';
  std::uint8_t colour = 0;
  bool used = false;     // the cell shows text (a character or a blank)
  bool written = false;  // it holds a character of a text
};

// The text cells of a picture of cols x rows cells over the framebuffer,
// row-major. A character is seen while some pixel of its glyph is in its
// colour and no later text has a glyph on its place (a value erased and
// drawn anew over an older one). A text's characters go side by side from
// the cell where it begins, on the row under the middle of its glyphs; the
// other cells its glyphs cover are blank. Where another text holds those
// cells already, it goes on another row its glyphs fill at least a quarter
// of, the nearest first, and failing that beside the other text, inside
// the cells its own glyphs cover (texts of the larger size have room for
// two side by side): labels a pixel apart that fall on one row are both
// seen, on a row of their own picture.
std::vector<TextCell> text_cells(const Framebuffer& fb, int cols, int rows);

}  // namespace console
