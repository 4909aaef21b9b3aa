// Module state of the console layer: the backend in use and the screens it
// shows.
#include "platform/console/console.h"

#include <cstdio>
#include <cstdlib>

#include "platform/files/standard_output.h"

namespace console {
namespace {

// Stands in before a backend is installed: no screen, no keys.
class NoConsole : public Console {
 public:
  int read_key() override { die(3); }
  bool key_waiting() override { return false; }
  void beep() override {}
  void set_mode(Mode) override {}
  void present() override {}
  void restore() override {}
};

struct ConsoleState {
  std::unique_ptr<Console> backend = std::make_unique<NoConsole>();  // in use
  const TextScreen* text = nullptr;          // the kit's screen
  const Framebuffer* graphics = nullptr;     // the device's framebuffer
};

ConsoleState& state() {
  static ConsoleState s;
  return s;
}

}  // namespace

void attach_text(const TextScreen* screen) { state().text = screen; }
void attach_graphics(const Framebuffer* fb) { state().graphics = fb; }
const TextScreen* text_screen() { return state().text; }
const Framebuffer* framebuffer() { return state().graphics; }

Console& active() { return *state().backend; }

void install(std::unique_ptr<Console> backend) {
  if (backend) {
    state().backend = std::move(backend);
  }
}

void die(int status) {
  state().backend->restore();
  status = files::checked_standard_output("", status);
  std::fflush(stderr);
  std::exit(status);
}

}  // namespace console
