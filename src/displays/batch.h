// What the batch forms of the displays share: opening the graphics screen
// headless, writing the final screen as a GIF, and the animated GIF of a
// replay (GIF89a, looping, a frame per call). Start at batch_open_screen.
#pragma once

#include <gif_lib.h>

#include <functional>

#include <optional>
#include <string>

#include "displays/display_driver.h"
#include "graphics/gif_dump.h"
#include "platform/files/output_file.h"

namespace displays {

// What a batch display writes.
struct BatchOutput {
  int lines = 480;        // height of the screen drawn on
  std::string gif;        // the final screen
  std::string animate;    // the replay as an animated GIF; empty: none
  long frame_events = 0;  // an animation frame every this many events; 0: only at redraws
  DisplayData* data = nullptr;  // takes the numbers drawn; may be null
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

// An animated GIF written frame by frame; nothing is left at path unless
// finish() succeeds.
class Animation {
 public:
  Animation() = default;
  Animation(const Animation&) = delete;
  Animation& operator=(const Animation&) = delete;
  ~Animation();

  // Creates the output; empty on success, else why not.
  std::string open(const std::string& path);
  // Appends the screen as it is, shown for delay_cs hundredths of a second.
  void frame(int delay_cs = 10);
  // Holds the last frame longer, closes and commits; empty on success.
  std::string finish();
  int frames() const { return frames_; }

 private:
  std::string path_;              // where the animation goes, as given
  files::OutputFile out_;         // its temporary until finish()
  GifFileType* gif_ = nullptr;    // the encoder, null when not open
  graphics::GifLayout layout_{};  // the 640 x 480 sixteen-colour image
  int error_ = 0;                 // first encoder error, 0 while none
  int frames_ = 0;                // frames written
};

}  // namespace displays
