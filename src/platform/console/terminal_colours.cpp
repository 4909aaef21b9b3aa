// The PC-to-terminal colour table and the colour pair of an attribute.
// Pair 0 is black on black, which the backend sets as the default colours,
// so every attribute has a pair with no exception to the rule.
#include "platform/console/terminal_colours.h"

namespace console {

int ansi_from_pc(int pc_colour) {
  static constexpr int kAnsi[8] = {0, 4, 2, 6, 1, 5, 3, 7};
  return kAnsi[pc_colour & 7] + (pc_colour & 8);
}

CellColours cell_colours(std::uint8_t attr, int colours) {
  CellColours out;
  int fg = attr & 0x0F;
  out.bg = ansi_from_pc((attr >> 4) & 0x07);
  if (colours >= 16) {
    out.fg = ansi_from_pc(fg);
    out.pair = out.bg * 16 + out.fg;
  } else {
    out.fg = ansi_from_pc(fg & 7);
    out.bold = (fg & 8) != 0;
    out.pair = out.bg * 8 + out.fg;
  }
  return out;
}

}  // namespace console
