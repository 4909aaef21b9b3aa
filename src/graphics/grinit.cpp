// Graphics start-up. The device's driver is built in, so there are no
// driver files to search for: the driver path is tried as it stands, and
// only a "driver file not found" answer brings up the path form and one more
// try. Every other failure, and a failure after the form, ends the program
// through initerror, which also writes its message to standard error so that
// it outlives the screen.
#include <cstdio>
#include <memory>
#include <string>

#include "graphics/graphics.h"
#include "platform/console/console.h"
#include "platform/device/device.h"
#include "platform/files/paths.h"
#include "platform/kit/kit.h"
#include "shell/windows.h"

namespace graphics {
namespace {

// The driver path buffer of the classic program held 45 characters.
constexpr std::size_t kDriverPathMax = 45;

// One initgraph attempt with copies of the detected pair, so that the
// recorded values stay as detection gave them; the result code.
int try_driver(const std::string& dir) {
  int driver = screen.graphics_adapter;
  int mode = screen.graphics_mode;
  device::initgraph(&driver, &mode, dir.c_str());
  return driver < 0 ? driver : device::grOk;
}

const char* initerror_message(int code) {
  switch (code) {
    case device::grNotDetected:
      return "cannot detect a graphics card";
    case device::grFileNotFound:
      return "cannot find driver file";
    case device::grInvalidDriver:
      return "invalid driver";
    case device::grNoLoadMem:
      return "insufficient memory to load driver";
    default:
      return nullptr;
  }
}

}  // namespace

[[noreturn]] void initerror(int code) {
  int w = shell::wigen(3, 4, 1, 50, kit::kFrameSingle, "initgraph error");
  const char* message = initerror_message(code);
  if (message != nullptr) {
    kit::vratputs(w, 0, 1, -1, message);
  }
  console::active().present();
  console::active().restore();
  std::fprintf(stderr, "quorin: initgraph error%s%s\n", message ? ": " : "",
               message ? message : "");
  kit::vexit(0);
}

int gr_chk(kit::TRANSACTION* tp) {
  const kit::FIELD& f = tp->def[tp->cur_fld];
  return files::directory_exists(*static_cast<const std::string*>(f.data)) ? 1 : 0;
}

void driver_path_form(std::string& path) {
  if (path.size() > kDriverPathMax) {
    path.resize(kDriverPathMax);
  }
  int w = shell::wigen(3, 4, 3, 50, kit::kFrameSingle, "graphics drivers path");
  kit::vratputs(w, 0, 1, -1, "graphics drivers were not found in the path:");
  kit::vratputs(w, 2, 1, -1, "please enter the correct path");
  std::unique_ptr<kit::TRANSACTION> tp = kit::vpreload(1);
  kit::vdeffld(tp.get(), 0, kit::kFieldString, 1, 1, "", -1, static_cast<int>(kDriverPathMax),
               nullptr, &path);
  tp->def[0].use_ext = 1;
  tp->fld_valfn = gr_chk;
  int inst = shell::wiinv(23, 28, "Ctrl-Enter to continue");
  kit::visible(w, 1, 1);
  // Whatever key ends the form, what was typed is tried: Esc does not cancel.
  if (kit::vread(tp.get(), w, 1) != 0) {
    path = tp->text;
  }
  kit::vdelete(inst, 0);
  kit::vdelete(w, 0);
}

bool gr_open_screen(int lines) {
  if (!device::device_select_screen(lines)) {
    return false;
  }
  device::detectgraph(&screen.graphics_adapter, &screen.graphics_mode);
  if (try_driver("") < 0) {
    return false;
  }
  resolutions();
  return true;
}

void grinit(std::string& path) {
  device::detectgraph(&screen.graphics_adapter, &screen.graphics_mode);
  int code = try_driver(path);
  if (code == device::grFileNotFound) {
    driver_path_form(path);
    code = try_driver(path);
  }
  if (code < 0) {
    initerror(code);
  }
  resolutions();
  device::setcolor(1);
  device::restorecrtmode();
}

}  // namespace graphics
