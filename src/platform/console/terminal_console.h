// The interactive console in a terminal: the 80x25 text screen through
// ncursesw, keys decoded from the terminal's bytes, and the graphics screen
// as sixel, kitty images or half blocks. See terminal_console.cpp.
#pragma once

#include <string>

#include <memory>

#include "platform/console/console.h"
#include "platform/console/terminal_replies.h"

namespace console {

// Takes over the terminal on standard input and output. graphics picks how
// the graphics screen is shown; kAuto asks the terminal at start-up. Returns
// nothing, after saying why on stderr, when standard input or output is not
// a terminal, curses cannot use it, or a terminal console already runs.
std::unique_ptr<Console> make_terminal_console(GraphicsMethod graphics = GraphicsMethod::kAuto);

// The version of the terminal library linked: "ncurses 6.4.20221231".
std::string terminal_library_version();

}  // namespace console
