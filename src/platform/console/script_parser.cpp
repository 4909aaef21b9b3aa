// The script parser: a single pass over the text that keeps the line number
// for every token, so a bad token is reported where it stands.
#include "platform/console/script_parser.h"

#include <cctype>

#include "platform/console/keys.h"

namespace console {
namespace {

// Names are matched exactly, case included, so <enter> is an unknown key.
struct NamedKey {
  std::string_view name;
  int key;
};

constexpr NamedKey kNamedKeys[] = {
    {"Enter", keys::kEnter}, {"Esc", keys::kEsc},      {"C-Enter", keys::kCtrlEnter},
    {"Tab", keys::kTab},     {"BS", keys::kBackspace}, {"Del", keys::kDel},
    {"Up", keys::kUp},       {"Down", keys::kDown},    {"Left", keys::kLeft},
    {"Right", keys::kRight}, {"PgUp", keys::kPgUp},    {"PgDn", keys::kPgDn},
    {"Home", keys::kHome},   {"End", keys::kEnd},
};

// The key or command of "<name>", or nothing.
std::optional<ScriptToken> bracketed(std::string_view name) {
  using K = ScriptToken::Kind;
  if (name == "snap") {
    return ScriptToken{K::kSnap};
  }
  if (name == "attrs") {
    return ScriptToken{K::kAttrs};
  }
  if (name == "wait") {
    return ScriptToken{K::kWait};
  }
  // The table goes before the pattern rules below; <C-Enter> is found here because the Ctrl rule
  // takes one letter only.
  for (const NamedKey& k : kNamedKeys) {
    if (k.name == name) {
      return ScriptToken{K::kKey, k.key};
    }
  }
  // Takes F1 to F10 only: F3 gives 0x3B00 + 2 * 0x100 = 0x3D00, while F0, F01 and F11 fall through
  // to nothing.
  if (name.size() >= 2 && name[0] == 'F') {
    const std::string_view digits = name.substr(1);
    if (digits == "10") {
      return ScriptToken{K::kKey, keys::kF10};
    }
    if (digits.size() == 1 && digits[0] >= '1' && digits[0] <= '9') {
      return ScriptToken{K::kKey, keys::function_key(digits[0] - '0')};
    }
  }
  // The cast keeps a byte above 0x7F from reaching isalpha as a negative value, which is
  // undefined. Case does not matter for Ctrl: C-q and C-Q both give 17.
  if (name.size() == 3 && name[1] == '-' &&
      std::isalpha(static_cast<unsigned char>(name[2])) != 0) {
    if (name[0] == 'A') {
      return ScriptToken{K::kKey, keys::alt(name[2])};
    }
    if (name[0] == 'C') {
      return ScriptToken{K::kKey, keys::ctrl(name[2])};
    }
  }
  return std::nullopt;
}

bool is_space(char c) {
  return c == ' ' || c == '\t' || c == '\n' || c == '\r';
}

}  // namespace

// The first bad token ends the parse and drops the tokens gathered so far; error is written only
// then.
std::optional<std::vector<ScriptToken>> parse_script(std::string_view text, std::string& error) {
  std::vector<ScriptToken> out;
  int line = 1;
  std::size_t i = 0;
  auto fail = [&](int at, const std::string& what) {
    error = "line " + std::to_string(at) + ": " + what;
    return std::nullopt;
  };
  while (i < text.size()) {
    const char c = text[i];
    // Tested before is_space, which accepts a newline too and would leave it uncounted.
    if (c == '\n') {
      ++line;
      ++i;
    } else if (is_space(c)) {
      ++i;
    } else if (c == '#') {
      // Stops at the newline without taking it, so that the main loop counts the line.
      while (i < text.size() && text[i] != '\n') {
        ++i;
      }
    } else if (c == '"') {
      const int start_line = line;
      ++i;
      for (;;) {
        // A quoted text cannot run over a line end, even after a backslash.
        if (i >= text.size() || text[i] == '\n') {
          return fail(start_line, "unterminated \"text\"");
        }
        char ch = text[i++];
        if (ch == '"') {
          break;
        }
        // A backslash before any other character stands for itself: \n inside quotes types two
        // keys, a backslash and an n.
        if (ch == '\\' && i < text.size() && (text[i] == '"' || text[i] == '\\')) {
          ch = text[i++];
        }
        // One key per byte, so a UTF-8 character of two bytes becomes two keys; the cast keeps
        // them in 128..255 instead of negative.
        out.push_back(ScriptToken{ScriptToken::kKey, static_cast<unsigned char>(ch), line});
      }
      if (i < text.size() && !is_space(text[i])) {
        return fail(line, "text after the closing quote");
      }
    } else {
      std::size_t end = i;
      while (end < text.size() && !is_space(text[end])) {
        ++end;
      }
      const std::string_view word = text.substr(i, end - i);
      i = end;
      // The length test leaves a lone < to be typed as a key below, and makes <> a bad token.
      if (word.size() >= 3 && word.front() == '<' && word.back() == '>') {
        std::optional<ScriptToken> t = bracketed(word.substr(1, word.size() - 2));
        if (!t) {
          return fail(line, "unknown key " + std::string(word));
        }
        // bracketed does not know the line and leaves it 0.
        t->line = line;
        out.push_back(*t);
      } else if (word.size() == 1 && std::isprint(static_cast<unsigned char>(word[0])) != 0) {
        // A lone # or double quote never gets here, as the branches above take it; a script types
        // one inside quotes.
        out.push_back(ScriptToken{ScriptToken::kKey, static_cast<unsigned char>(word[0]), line});
      } else {
        return fail(line, "bad token " + std::string(word) + " (type text as \"text\")");
      }
    }
  }
  return out;
}

}  // namespace console
