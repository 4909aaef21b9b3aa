// The graphics screen the program proves at start-up: the adapter and mode
// that detection reported and the screen size in pixels that goes with them.
// Every display re-enters graphics with setgraphmode(screen.graphics_mode)
// and chooses its layout by screen.y_res.
#pragma once

namespace graphics {

struct GraphicsScreen {
  int graphics_adapter = 0;  // adapter number as detectgraph reports it
  int graphics_mode = 0;     // its mode; passed to setgraphmode by every display
  float x_res = 640;         // screen width in pixels, from resolutions()
  float y_res = 480;         // screen height in pixels; layouts exist for 480 and 200
};

extern GraphicsScreen screen;

// Back to program start, for tests.
void screen_reset();

// The size in pixels of an adapter and mode; false when the pair is unknown.
bool screen_size(int adapter, int mode, float& x_res, float& y_res);

// Sets x_res and y_res from graphics_adapter and graphics_mode, or prints why
// the program cannot run and ends it with status 0.
void resolutions();

}  // namespace graphics
