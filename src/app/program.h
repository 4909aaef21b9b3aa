// The interactive program: start-up, the main menu and its help, the menu
// loop and the ending. Start at run_program() (program.cpp); help.cpp finds
// and shows the items' help.
#pragma once

#include <string>

#include "app/options.h"
#include "platform/kit/menus.h"

namespace app {

struct ProgramState {
  std::unique_ptr<kit::MENUHDR> mmain;  // the main menu
  kit::MENUITEM* mbar = nullptr;        // its items
  kit::MENUITEM* mtrac = nullptr;
  kit::MENUITEM* mdiv = nullptr;
  kit::MENUITEM* mtemp = nullptr;
  kit::MENUITEM* mprob = nullptr;
  kit::MENUITEM* mprep = nullptr;
  kit::MENUITEM* quit = nullptr;
  kit::MENUITEM* select = nullptr;  // the item of the menu's last pass
  int scr = 0;                      // graphics go to the screen (1 from start-up on)
};
extern ProgramState program_state;

// Runs the interactive program with the options (the console they ask for,
// headless or terminal). Returns only when it cannot start: the exit status.
int run_program(const ProgramOptions& options);

// The menu's help hook: the help topic of the highlighted item, if any.
void helpfn(kit::MENUITEM* item);
// A help text in a pop-up window until a key.
void writehelp(const std::string& text);
// Where quorin.hlp is read from: the working directory, else beside the
// installed program (<exe dir>/../share/quorin/), else the source tree's
// data/ (for a build tree); the first that exists.
std::string help_file_path();

}  // namespace app
