// Headless sessions: the script console and the screen printouts of <snap>
// and <attrs>. Printouts happen as the program takes its next key, so what a
// script snaps is the screen the user would look at before pressing it.
#include "platform/console/script_console.h"

#include <cerrno>
#include <cstdio>
#include <cstring>

#include "platform/console/cp437.h"
#include "platform/files/input_file.h"

namespace console {

ScriptConsole::ScriptConsole(std::vector<ScriptToken> tokens, std::FILE* out)
    : tokens_(std::move(tokens)), out_(out) {}

std::optional<int> ScriptConsole::next_key() {
  while (next_ < tokens_.size()) {
    const ScriptToken& t = tokens_[next_++];
    switch (t.kind) {
      case ScriptToken::kKey:
        return t.key;
      case ScriptToken::kWait:
        break;
      case ScriptToken::kSnap:
      case ScriptToken::kAttrs: {
        const TextScreen* s = text_screen();
        const std::string text =
            s == nullptr ? "" : (t.kind == ScriptToken::kSnap ? snap_text(*s) : attrs_text(*s));
        std::fwrite(text.data(), 1, text.size(), out_);
        break;
      }
    }
  }
  return std::nullopt;
}

int ScriptConsole::read_key() {
  if (std::optional<int> key = next_key()) {
    return *key;
  }
  die(kScriptExhausted);
}

bool ScriptConsole::key_waiting() {
  for (std::size_t i = next_; i < tokens_.size(); ++i) {
    if (tokens_[i].kind == ScriptToken::kKey) {
      return true;
    }
    if (tokens_[i].kind == ScriptToken::kWait) {
      return false;
    }
  }
  return false;
}

void ScriptConsole::restore() {
  std::fflush(out_);
}

std::string snap_text(const TextScreen& screen) {
  std::string out;
  for (int r = 0; r < TextScreen::kRows; ++r) {
    std::string row;
    for (int c = 0; c < TextScreen::kCols; ++c) {
      append_utf8(row, cp437_to_unicode(screen.at(r, c).ch));
    }
    row.erase(row.find_last_not_of(' ') + 1);
    out += row;
    out += '\n';
  }
  out += "----\n";
  return out;
}

std::string attrs_text(const TextScreen& screen) {
  static constexpr char kHex[] = "0123456789abcdef";
  std::string out;
  for (int r = 0; r < TextScreen::kRows; ++r) {
    for (int c = 0; c < TextScreen::kCols; ++c) {
      const std::uint8_t a = screen.at(r, c).attr;
      out += kHex[a >> 4];
      out += kHex[a & 0x0F];
    }
    out += '\n';
  }
  out += "----\n";
  return out;
}

namespace {

// The message as it can go to a terminal: a script's bytes are echoed in
// it, and a control byte or escape sequence there would act on the screen.
std::string printable(std::string_view text) {
  std::string out;
  for (char c : text) {
    const auto b = static_cast<unsigned char>(c);
    if (b >= 0x20 && b < 0x7f) {
      out += c;
    } else {
      char hex[5];
      std::snprintf(hex, sizeof hex, "\\x%02x", b);
      out += hex;
    }
  }
  return out;
}

}  // namespace

std::optional<std::vector<ScriptToken>> load_script(const std::string& path, std::string& error) {
  // A script is keys typed by hand: a few MiB is far more than any session,
  // and a bound keeps a device or a runaway file from filling memory.
  constexpr std::size_t kLargestScript = 4 << 20;
  std::FILE* in = files::fopen_input(path);
  if (in == nullptr) {
    error = "cannot read script " + path + ": " +
            (errno == EINVAL ? "not a regular file" : std::strerror(errno));
    return std::nullopt;
  }
  std::string text;
  char buf[1 << 14];
  std::size_t n = 0;
  while (text.size() <= kLargestScript && (n = std::fread(buf, 1, sizeof buf, in)) > 0) {
    text.append(buf, n);
  }
  const bool failed = std::ferror(in) != 0;
  std::fclose(in);
  if (failed || text.size() > kLargestScript) {
    error = "cannot read script " + path + ": " + (failed ? "read error" : "larger than 4 MiB");
    return std::nullopt;
  }
  std::string why;
  auto tokens = parse_script(text, why);
  if (!tokens) {
    error = printable(path + ": " + why);
  }
  return tokens;
}

}  // namespace console
