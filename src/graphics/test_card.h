// A test card that exercises every device operation the displays use, for
// seeing the device work and for tests: "quorin gfx-test" draws it and dumps
// it to a GIF.
#pragma once

namespace graphics {

// Draws the card on the open graphics screen, in a layout for screen.y_res:
// sixteen colour bars, lines from the centre to the corners and the middle of
// each edge, text at sizes 1 and 2, and a closed curve in world coordinates.
void draw_test_card();

}  // namespace graphics
