// The headless console of scripted sessions: keys come from a parsed script,
// <snap> and <attrs> print the text screen on an output stream when the
// program takes its next key, and graphics mode shows nothing. When the keys
// run out, reading one more ends the program with status 3.
#pragma once

#include <cstdio>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/console/console.h"
#include "platform/console/script_parser.h"

namespace console {

// Exit status when a script has no key left for the program.
inline constexpr int kScriptExhausted = 3;

class ScriptConsole : public Console {
 public:
  ScriptConsole(std::vector<ScriptToken> tokens, std::FILE* out);

  int read_key() override;
  // True when the next token (past any <snap>/<attrs>) is a key; a <wait>
  // holds the keys after it back until the next read_key.
  bool key_waiting() override;
  void beep() override {}
  void set_mode(Mode) override {}
  void present() override {}
  void restore() override;

  // The next key, or nothing when the script has none left (read_key ends
  // the program then).
  std::optional<int> next_key();

 private:
  std::vector<ScriptToken> tokens_;  // the script
  std::size_t next_ = 0;             // first token not yet taken
  std::FILE* out_;                   // where <snap> and <attrs> print
};

// The 25 rows of the screen as UTF-8 without trailing blanks, then "----".
std::string snap_text(const TextScreen& screen);
// 25 rows of 160 hex digits (each cell's attribute), then "----".
std::string attrs_text(const TextScreen& screen);

// Reads and parses the script at path; on failure sets error to a message
// that names the file and the line.
std::optional<std::vector<ScriptToken>> load_script(const std::string& path, std::string& error);

}  // namespace console
