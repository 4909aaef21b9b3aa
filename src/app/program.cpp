// Start-up, the main menu, the menu loop and the ending of the interactive
// program. The menu's texts, letters and hot keys are the program's own; the
// kit's menu loop runs each chosen command's form loop and comes back here.
#include "app/program.h"

#include <cstdio>

#include "displays/bars.h"
#include "displays/display_pace.h"
#include "displays/diversity.h"
#include "displays/trace.h"
#include "genome/probe.h"
#include "genome/templates.h"
#include "graphics/graphics.h"
#include "platform/console/console.h"
#include "platform/console/script_console.h"
#include "platform/console/terminal_console.h"
#include "platform/device/device.h"
#include "platform/files/paths.h"
#include "platform/kit/windows.h"
#include "shell/windows.h"
#include "summary/commands.h"

namespace app {

ProgramState program_state;

namespace {

constexpr int kAltQ = 0x1000;

// The console the options ask for; false (with a message) when there is none.
bool install_console(const ProgramOptions& options) {
  if (!options.script.empty()) {
    std::string error;
    auto tokens = console::load_script(options.script, error);
    if (!tokens) {
      std::fprintf(stderr, "quorin: %s\n", error.c_str());
      return false;
    }
    console::install(std::make_unique<console::ScriptConsole>(std::move(*tokens), stdout));
    return true;
  }
  const auto method =
      console::parse_graphics_method(options.graphics.empty() ? "auto" : options.graphics);
  auto terminal = console::make_terminal_console(method.value_or(console::GraphicsMethod::kAuto));
  if (!terminal) {
    return false;
  }
  console::install(std::move(terminal));
  return true;
}

void build_menu() {
  ProgramState& s = program_state;
  s.mmain = kit::mnucrhdr(2);
  kit::MENUHDR* m = s.mmain.get();
  m->toprow = 5;
  m->topcol = 15;
  s.mbar =
      kit::mnuaditm("Bars", "running size distribution      ", 'B', 0, nullptr, m, displays::bars);
  s.mtrac = kit::mnuaditm("Trace", "x,y-trajectory of two sizes    ", 'T', 0, nullptr, m,
                          displays::trace);
  s.mdiv = kit::mnuaditm("Diversity", "diversity, age, time indices   ", 'D', 0, nullptr, m,
                         displays::diverse);
  s.mtemp = kit::mnuaditm("Template", "find templates in creatures    ", 'T', 0, nullptr, m,
                          genome::template_cmd);
  s.mprob =
      kit::mnuaditm("Probe", "probe one genome with another  ", 'P', 0, nullptr, m, genome::probe);
  s.mprep =
      kit::mnuaditm("Prepare", "prepare output for bar or trace", 'P', 0, nullptr, m, nullptr);
  s.quit =
      kit::mnuaditm("Quit", "exit from program              ", 'Q', kAltQ, nullptr, m, nullptr);
  kit::mnuaditm("Run Info", "make run_info file  ", 'R', 0, s.mprep, m, summary::govrarunc);
  kit::mnuaditm("Fragment", "make fragment of run", 'F', 0, s.mprep, m, summary::fragment);
  kit::mnughfn(m, helpfn);
}

// The end of the program, from the menu's Quit or from Alt-Q in a form.
[[noreturn]] void quit_program() {
  if (program_state.scr != 0) {
    device::closegraph();
  }
  kit::vexit(0);
}

}  // namespace

int run_program(const ProgramOptions& options) {
  if (!install_console(options)) {
    return 2;
  }
  kit::reset();
  if (!options.run_top.empty()) {
    files::set_drive_dir(options.run_top);
  }
  // The emulated graphics screen that the graphics start-up will detect.
  device::device_select_screen(options.screen_height);
  displays::pace_state.seconds = options.pace;

  // The graphics-driver directory that the graphics start-up may replace
  // with one the user enters (a 46-character buffer in the classic program).
  std::string driver_path = "c:/tc/bgi";
  program_state.scr = 1;
  shell::wind_setup();
  // Graphics start-up; it ends the program itself when no graphics screen
  // can be opened.
  graphics::grinit(driver_path);
  build_menu();
  kit::kit_set_quit(kAltQ, quit_program);

  if (options.show_error) {
    shell::wierror(2, 45, *options.show_error);
  }
  do {
    program_state.select = kit::mnudo(program_state.mmain.get(), nullptr);
  } while (program_state.select != program_state.quit);

  kit::mnudel(program_state.mmain);
  quit_program();
}

}  // namespace app
