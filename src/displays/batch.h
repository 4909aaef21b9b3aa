// What the batch forms of the displays share: opening the graphics screen
// headless, writing the final screen as a GIF, and the animated GIF of a
// replay (graphics::GifAnimation). Start at batch_display.
#pragma once

#include <functional>
#include <optional>
#include <string>

#include "displays/display_driver.h"

namespace displays {

// What a batch display writes.
struct BatchOutput {
  int lines = 480;              // height of the screen drawn on
  std::string gif;              // the final screen; empty: none (only the data are wanted)
  std::string animate;          // the replay as an animated GIF; empty: none
  long frame_events = 0;        // an animation frame every this many events; 0: only at redraws
  DisplayData* data = nullptr;  // takes the numbers drawn; may be null
  bool frame_auto = false;      // no spacing asked for: about kAutoFrames frames over the run
};

// Opens the screen, runs replay with a headless driver (which takes the
// animation's frames), writes the GIFs and closes the screen. Empty on
// success, else the message to print.
std::string batch_display(const BatchOutput& output,
                          const std::function<std::string(const DisplayDriver&)>& replay);

// The height named by a --screen value: 480, 350 or 200; nothing otherwise.
std::optional<int> batch_screen_lines(const std::string& text);

// "yes" or "no" as a flag; nothing for any other text.
std::optional<int> batch_yes_no(const std::string& text);

// Opens the device on a sixteen-colour screen of 480 (or 350, 200) lines as
// start-up does. False when no graphics screen can be opened.
bool batch_open_screen(int lines = 480);
void batch_close_screen();

// Writes the screen to path with the dump the displays' g key uses. Empty on
// success, else why not.
std::string batch_write_gif(const std::string& path);

}  // namespace displays
