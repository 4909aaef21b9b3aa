// Where screens go and keys come from. The kit and the graphics device draw
// into the screens of screen.h and attach them here; a Console backend
// (terminal, headless script, ...) shows whichever screen the mode selects
// and turns its input into PC key codes (keys.h). Start at class Console.
#pragma once

#include <memory>
#include <string>

#include "platform/console/screen.h"

namespace console {

enum class Mode { kText, kGraphics };

class Console {
 public:
  virtual ~Console() = default;

  // Shows the current screen, then waits for one key and returns its code.
  virtual int read_key() = 0;
  // Whether a key is waiting; never blocks. May show a frame of the current
  // screen, at a bounded rate, so a replay that polls after every event is
  // seen moving without waiting for the output.
  virtual bool key_waiting() = 0;
  virtual void beep() = 0;
  // Text mode or graphics mode: which attached screen is shown.
  virtual void set_mode(Mode mode) = 0;
  // Waits at most ms for a key, showing frames meanwhile as key_waiting
  // does; whether a key is waiting. A paced replay waits here. Headless
  // consoles never wait, so a script or a batch run is never slowed.
  virtual bool wait_key(long ms) {
    (void)ms;
    return key_waiting();
  }
  // The status line, the terminal's last: under the graphics picture (a
  // replay's pace and keys, a pause, what a key wrote), or below the 80x25
  // text screen where the terminal has a line there (what a command wrote,
  // what is missing). Empty for none; it lasts until the next, and a change
  // of mode clears it. Consoles that show no terminal show no line either.
  virtual void set_status(const std::string& text) { (void)text; }
  // Shows the current screen now, whatever the rate limit (a pause, the end
  // of a replay).
  virtual void present() = 0;
  // Gives the terminal back as it was found; safe to call more than once.
  virtual void restore() = 0;
};

// The screens that backends show; owned by the kit and the device.
void attach_text(const TextScreen* screen);
void attach_graphics(const Framebuffer* framebuffer);
const TextScreen* text_screen();
const Framebuffer* framebuffer();

// The console in use. Until one is installed a console with no keys stands in
// (every read ends the program with status 3, as a script that runs out does).
Console& active();
void install(std::unique_ptr<Console> backend);

// Restores the console and ends the program with the status. Every exit of
// the program that may have a terminal in a mode of its own goes through here.
[[noreturn]] void die(int status);

}  // namespace console
