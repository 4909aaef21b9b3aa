// Help on the main menu's items: finding quorin.hlp, looking up the item's
// topic and showing it in a pop-up window.
#include <unistd.h>

#include <filesystem>
#include <system_error>

#include "app/program.h"
#include "platform/kit/help.h"
#include "platform/kit/windows.h"

namespace app {

namespace {

constexpr const char* kHelpFile = "quorin.hlp";

std::filesystem::path exe_dir() {
  std::error_code ec;
  const std::filesystem::path exe = std::filesystem::read_symlink("/proc/self/exe", ec);
  return ec ? std::filesystem::path() : exe.parent_path();
}

}  // namespace

std::string help_file_path() {
  std::error_code ec;
  const std::filesystem::path candidates[] = {
      std::filesystem::path(kHelpFile),
      exe_dir() / ".." / "share" / "quorin" / kHelpFile,
      std::filesystem::path(QUORIN_SOURCE_DATA_DIR) / kHelpFile,
  };
  for (const auto& p : candidates) {
    if (std::filesystem::is_regular_file(p, ec)) {
      return p.string();
    }
  }
  return kHelpFile;
}

void helpfn(kit::MENUITEM* item) {
  if (item == nullptr) {
    return;
  }
  // Every item's topic is named by the item's text: "Bars" for Bars,
  // "Trace" for Trace, "Run Info" for Run Info, ...
  if (auto text = kit::exhlpfyl(help_file_path(), item->item0)) {
    writehelp(*text);
  }
}

void writehelp(const std::string& text) {
  const int w = kit::vcreat(6, 30, 0x03, 0);
  kit::vlocate(w, 15, 25);
  kit::wordwrap(w, 1);
  kit::vframe(w, 0x0B, kit::kFrameSingle);
  kit::visible(w, 1, 1);
  kit::vdispstr(w, text);
  kit::vdispstr(w, "\nPress Any Key...");
  kit::getkey();
  kit::vdelete(w, 0);
}

}  // namespace app
