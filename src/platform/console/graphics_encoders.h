// The three ways a terminal can show the graphics framebuffer, each a pure
// function from the framebuffer to the bytes of one whole frame: sixel, the
// kitty graphics protocol (and its edits of an image already shown), and
// Unicode half blocks in the 16 colours. Sixel and kitty images go where the
// cursor is (the caller places it); half blocks fill the rows from the
// top-left corner. Frames simply overwrite each other.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/console/frame_changes.h"
#include "platform/console/screen.h"

namespace console {

struct Rgb {
  std::uint8_t r = 0, g = 0, b = 0;
};

// The 16 EGA colours: black, blue, green, cyan, red, magenta, brown, light
// grey, dark grey, light blue, light green, light cyan, light red, light
// magenta, yellow, white.
Rgb ega_rgb(int index);

// A sixel image of width x height pixels, the framebuffer scaled to it.
std::string encode_sixel(const Framebuffer& fb, int width, int height);

// The kitty image id of the graphics screen, or of its first tile (the
// tiles of a screen are numbered on from it); each frame replaces them.
inline constexpr int kKittyImageId = 1;
// A kitty image of the framebuffer's pixels in `part` shown over cols x
// rows cells (RGB compressed with zlib, o=z, base64 in chunks of 4096); the
// terminal does the scaling. Sends no replies back (q=2).
std::string encode_kitty_part(const Framebuffer& fb, const PixelBox& part, int cols, int rows,
                              int id = kKittyImageId);
// The frame edit that writes the framebuffer's pixels of `box` into the
// kitty image `id` (its frame 1) at the same pixel offset: the image's
// placements show the change, and nothing else is sent. Sends no replies
// back (q=2).
std::string encode_kitty_edit(const Framebuffer& fb, const PixelBox& box, int id = kKittyImageId);
// Removes an image of ours and frees it in the terminal.
std::string kitty_delete(int id = kKittyImageId);

// cols x rows cells of U+2580 (upper half block): the foreground shows the
// top half, the background the bottom half, the framebuffer scaled to
// cols x 2*rows. A thin line survives the scaling: each half cell shows the
// commonest non-black colour of the pixels under it. The framebuffer's
// texts that can still be seen are written as characters in their colour,
// each on a row of its own glyphs (block_texts.h); the rest of the cells
// they cover are blank, so no blocks of their glyphs are left beside them.
std::string encode_half_blocks(const Framebuffer& fb, int cols, int rows);

// One cell of the half-block picture: U+2580 or a text's character, with
// its terminal colours (0-15, ansi_from_pc).
struct BlockCell {
  char32_t ch = U'\u2580';
  std::uint8_t fg = 0, bg = 0;
  bool operator==(const BlockCell&) const = default;
};
// The cells of the half-block picture, row-major.
std::vector<BlockCell> half_block_cells(const Framebuffer& fb, int cols, int rows);
// The bytes that turn the picture `before` (empty: nothing known) into
// `after`, both cols x rows: every row from its first cell when nothing is
// known, else the runs of cells that differ, runs a few cells apart joined
// (moving the cursor costs as much as writing them).
std::string encode_half_block_changes(const std::vector<BlockCell>& before,
                                      const std::vector<BlockCell>& after, int cols, int rows);

}  // namespace console
