// The graphics screen the program proves at start-up: the adapter and mode
// that detection reported and the screen size in pixels that goes with them.
// Every display re-enters graphics with setgraphmode(screen.graphics_mode)
// and chooses its layout by screen.y_res.
#pragma once

#include <string>

namespace kit {
struct TRANSACTION;
}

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

// Proves once, in text mode at start-up, that the graphics screen opens:
// records adapter, mode and size in screen and returns in text mode, or ends
// the program (initerror, resolutions). path is the driver directory, at
// most 45 characters; it holds the directory that worked on return.
void grinit(std::string& path);

// The start-up of the batch commands, which have no windows: opens the
// graphics screen of the given height (480, 350 or 200 lines) and records it
// like grinit, leaving it in graphics mode. False when it cannot be opened.
bool gr_open_screen(int lines);
// What the batch commands say when gr_open_screen fails.
inline constexpr const char* kNoGraphicsScreen = "cannot open the graphics screen";

// Shows the "initgraph error" window for an initgraph code and ends the
// program with status 0.
[[noreturn]] void initerror(int code);

// The path form's check: the field names an existing directory.
int gr_chk(kit::TRANSACTION* tp);

// The "graphics drivers path" form: lets the user edit path once; whatever
// key ends it, what was typed is kept.
void driver_path_form(std::string& path);

}  // namespace graphics
