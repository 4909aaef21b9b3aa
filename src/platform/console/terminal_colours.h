// How PC text attributes and the 16 PC colours become terminal colours. The
// PC numbers its colours blue-green-red (1 is blue), terminals red-green-blue
// (1 is red), so every colour goes through one table. No curses here: the
// backend turns the numbers into colour pairs.
#pragma once

#include <cstdint>

namespace console {

// The terminal (ANSI) colour number 0..15 of a PC colour 0..15.
int ansi_from_pc(int pc_colour);

// The colours of a text cell on a terminal with `colours` colours (8 or 16
// and more). The blink bit 7 is ignored, as a terminal that blinks text is
// more distraction than help: the background is bits 4-6.
struct CellColours {
  int fg = 7;         // terminal colour number
  int bg = 0;         // terminal colour number 0..7
  bool bold = false;  // bright foreground on an 8-colour terminal
  int pair = 0;       // colour pair: bg * 16 + fg (16 colours) or bg * 8 + fg
};
CellColours cell_colours(std::uint8_t attr, int colours);

}  // namespace console
