// The key decoder. One parse function per kind of sequence, each opening with
// the bytes it reads. Terminals differ in how they spell the same key (CSI,
// SS3, the Linux console's own F-keys, the kitty keyboard protocol, xterm's
// modifyOtherKeys), so every known spelling maps to the one PC code; replies
// to our start-up queries that arrive late are swallowed here too.
#include "platform/console/key_decoder.h"

#include <array>
#include <cstdint>

#include "platform/console/cp437.h"
#include "platform/console/keys.h"

namespace console {
namespace {

constexpr char kEscByte = '\x1b';
// Longest CSI or reply string we wait for; longer ones are garbage.
constexpr std::size_t kMaxSequence = 64;

KeyParse key(int code, std::size_t used) {
  return {KeyParse::Kind::kKey, code, used};
}
KeyParse skip(std::size_t used) {
  return {KeyParse::Kind::kSkip, 0, used};
}
KeyParse need_more() {
  return {KeyParse::Kind::kNeedMore, 0, 0};
}

bool timed_out(int idle_ms) {
  return idle_ms >= kEscTimeoutMs;
}

bool is_letter(long c) {
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}

// The code page 437 byte that shows a Unicode character, or -1.
int cp437_from_unicode(char32_t cp) {
  if (cp < 0x80) {
    return static_cast<int>(cp);
  }
  for (int b = 0x80; b < 0x100; ++b) {
    if (cp437_to_unicode(static_cast<std::uint8_t>(b)) == cp) {
      return b;
    }
  }
  return -1;
}

// The numeric parameters of a CSI sequence: "13;5" gives {13, 5}. A missing
// parameter is 0; a parameter's sub-parameters after ':' are dropped (kitty
// may add shifted and base keys there).
struct CsiParams {
  std::array<long, 4> p{};
  int count = 0;
  long at(int i, long fallback) const { return i < count && p[i] != 0 ? p[i] : fallback; }
};

CsiParams split_params(std::string_view text) {
  CsiParams out;
  bool in_sub = false;
  out.count = text.empty() ? 0 : 1;
  for (char c : text) {
    if (c == ';') {
      in_sub = false;
      if (out.count < static_cast<int>(out.p.size())) {
        ++out.count;
      }
    } else if (c == ':') {
      in_sub = true;
    } else if (c >= '0' && c <= '9' && !in_sub) {
      long& v = out.p[out.count - 1];
      if (v < 10'000'000) {
        v = v * 10 + (c - '0');
      }
    }
  }
  return out;
}

// The keys of "CSI n ~": ESC [ 1 ~ Home, ESC [ 2 ~ Ins, ESC [ 3 ~ Del,
// ESC [ 4 ~ End, ESC [ 5 ~ PgUp, ESC [ 6 ~ PgDn, ESC [ 7 ~ / 8 ~ Home/End
// (rxvt), ESC [ 11 ~ .. 15 ~ F1-F5 (rxvt, kitty's F3), ESC [ 17 ~ .. 21 ~
// F6-F10; ESC [ 27 ; mods ; code ~ is xterm's modifyOtherKeys.
int tilde_key(const CsiParams& params) {
  switch (params.at(0, 0)) {
    case 1:
    case 7:
      return keys::kHome;
    case 2:
      return keys::kIns;
    case 3:
      return keys::kDel;
    case 4:
    case 8:
      return keys::kEnd;
    case 5:
      return keys::kPgUp;
    case 6:
      return keys::kPgDn;
    case 11:
    case 12:
    case 13:
    case 14:
    case 15:
      return keys::function_key(static_cast<int>(params.at(0, 0)) - 10);
    case 17:
    case 18:
    case 19:
    case 20:
      return keys::function_key(static_cast<int>(params.at(0, 0)) - 11);
    case 21:
      return keys::kCtrlEnter;  // F10 stands in for Ctrl-Enter
    case 27:
      return key_from_code_point(params.at(2, 0), static_cast<int>(params.at(1, 1)));
    default:
      return 0;
  }
}

// The keys of "CSI [mods] letter": ESC [ A / B / C / D arrows, ESC [ H Home,
// ESC [ F End, ESC [ Z Shift-Tab, ESC [ P / Q / R / S F1-F4 (kitty, and
// xterm with modifiers: ESC [ 1 ; 5 P), ESC [ 1 ; 3 A (an arrow with Alt).
int letter_key(char final) {
  switch (final) {
    case 'A':
      return keys::kUp;
    case 'B':
      return keys::kDown;
    case 'C':
      return keys::kRight;
    case 'D':
      return keys::kLeft;
    case 'H':
      return keys::kHome;
    case 'F':
      return keys::kEnd;
    case 'Z':
      return keys::kShiftTab;
    case 'P':
    case 'Q':
    case 'R':
    case 'S':
      return keys::function_key(final - 'P' + 1);
    default:
      return 0;
  }
}

// ESC [ [ A .. ESC [ [ E: F1-F5 on the Linux console.
KeyParse parse_linux_fkey(std::string_view in, int idle_ms) {
  if (in.size() < 4) {
    return timed_out(idle_ms) ? key(keys::kEsc, 1) : need_more();
  }
  char c = in[3];
  if (c >= 'A' && c <= 'E') {
    return key(keys::function_key(c - 'A' + 1), 4);
  }
  return skip(4);
}

// ESC [ params final, params in 0x30-0x3F ("13;5", "?62;4"), intermediates in
// 0x20-0x2F, final in 0x40-0x7E. Keys: see tilde_key and letter_key, and
// kitty's ESC [ code ; mods u (ESC [ 13 ; 5 u is Ctrl-Enter, ESC [ 27 u Esc).
// Replies: ESC [ ? ... c (device attributes), ESC [ ? flags u (kitty flags).
KeyParse parse_csi(std::string_view in, int idle_ms) {
  if (in.size() >= 3 && in[2] == '[') {
    return parse_linux_fkey(in, idle_ms);
  }
  std::size_t i = 2;
  while (i < in.size() && i < kMaxSequence) {
    auto c = static_cast<unsigned char>(in[i]);
    if (c >= 0x40 && c <= 0x7E) {
      break;
    }
    if (c < 0x20 || c > 0x3F) {
      return skip(i);  // not a CSI byte: drop what came so far
    }
    ++i;
  }
  if (i >= kMaxSequence) {
    return skip(i);
  }
  if (i >= in.size()) {
    return timed_out(idle_ms) ? key(keys::kEsc, 1) : need_more();
  }
  std::string_view body = in.substr(2, i - 2);
  char final = in[i];
  std::size_t used = i + 1;
  if (!body.empty() && (body[0] == '?' || body[0] == '>' || body[0] == '<' || body[0] == '=')) {
    return skip(used);  // a private reply, never a key
  }
  CsiParams params = split_params(body);
  int code = 0;
  if (final == '~') {
    code = tilde_key(params);
  } else if (final == 'u') {
    code = key_from_code_point(params.at(0, 0), static_cast<int>(params.at(1, 1)));
  } else {
    code = letter_key(final);
  }
  return code != 0 ? key(code, used) : skip(used);
}

// ESC O x (SS3): ESC O P / Q / R / S F1-F4, ESC O A / B / C / D arrows in
// application mode, ESC O H / F Home/End, ESC O M keypad Enter. ESC O alone
// after the timeout is Alt-O.
KeyParse parse_ss3(std::string_view in, int idle_ms) {
  if (in.size() < 3) {
    return timed_out(idle_ms) ? key(keys::alt('o'), 2) : need_more();
  }
  char c = in[2];
  if (c == 'M') {
    return key(keys::kEnter, 3);
  }
  int code = letter_key(c);
  return code != 0 && c != 'Z' ? key(code, 3) : skip(3);
}

// ESC _ ... ESC \ (APC): the kitty graphics reply ESC _ G i=31;OK ESC \ when
// it comes after the start-up wait. Swallowed whole.
KeyParse parse_apc(std::string_view in, int idle_ms) {
  for (std::size_t i = 2; i + 1 < in.size() && i < kMaxSequence * 4; ++i) {
    if (in[i] == kEscByte && in[i + 1] == '\\') {
      return skip(i + 2);
    }
  }
  if (in.size() >= kMaxSequence * 4) {
    return skip(in.size());
  }
  return timed_out(idle_ms) ? skip(in.size()) : need_more();
}

// ESC alone: Esc (after the timeout, when nothing follows). ESC letter:
// Alt-letter (ESC q is Alt-Q, 0x1000). ESC [ : CSI. ESC O : SS3. ESC _ : APC.
// ESC followed by anything else: Esc, and the next byte is a key of its own.
KeyParse parse_escape(std::string_view in, int idle_ms) {
  if (in.size() < 2) {
    return timed_out(idle_ms) ? key(keys::kEsc, 1) : need_more();
  }
  char c = in[1];
  if (c == '[') {
    return parse_csi(in, idle_ms);
  }
  if (c == 'O') {
    return parse_ss3(in, idle_ms);
  }
  if (c == '_') {
    return parse_apc(in, idle_ms);
  }
  if (is_letter(c)) {
    return key(keys::alt(c), 2);
  }
  return key(keys::kEsc, 1);
}

// Bytes 0x80-0xFF: a UTF-8 sequence, C3 A9 for U+00E9, given as its code page
// 437 byte (0x82); a lone byte with the meta bit set, F1 for Meta-q, as
// Alt-letter. Characters without a code page 437 byte are skipped.
KeyParse parse_high_byte(std::string_view in, int idle_ms) {
  auto lead = static_cast<unsigned char>(in[0]);
  std::size_t len = lead >= 0xF0 && lead < 0xF8 ? 4 : lead >= 0xE0 ? 3 : lead >= 0xC2 ? 2 : 0;
  char32_t cp = len == 4 ? lead & 0x07 : len == 3 ? lead & 0x0F : lead & 0x1F;
  std::size_t i = 1;
  for (; len != 0 && i < len && i < in.size(); ++i) {
    auto c = static_cast<unsigned char>(in[i]);
    if ((c & 0xC0) != 0x80) {
      break;
    }
    cp = (cp << 6) | (c & 0x3F);
  }
  if (len != 0 && i == len) {
    int b = cp437_from_unicode(cp);
    return b >= 0 ? key(b, len) : skip(len);
  }
  if (len != 0 && i == in.size() && !timed_out(idle_ms)) {
    return need_more();
  }
  if (i == 1 && is_letter(lead & 0x7F)) {
    return key(keys::alt(static_cast<char>(lead & 0x7F)), 1);
  }
  return skip(i);
}

}  // namespace

int key_from_code_point(long code, int modifiers) {
  int bits = modifiers > 0 ? modifiers - 1 : 0;
  bool shift = (bits & 1) != 0;
  bool alt = (bits & 2) != 0;
  bool ctrl = (bits & 4) != 0;
  constexpr long kKeypadEnter = 57414;  // kitty's code for the keypad's Enter
  constexpr long kKeypadZero = 57399;   // kitty's keypad digits 0..9
  switch (code) {
    case 13:
    case kKeypadEnter:
      return ctrl ? keys::kCtrlEnter : keys::kEnter;
    case 10:
      return keys::kCtrlEnter;
    case 27:
      return keys::kEsc;
    case 9:
      return shift ? keys::kShiftTab : keys::kTab;
    case 8:
    case 127:
      return keys::kBackspace;
    default:
      break;
  }
  if (code >= kKeypadZero && code < kKeypadZero + 10) {
    return static_cast<int>('0' + code - kKeypadZero);
  }
  if (is_letter(code)) {
    char letter = static_cast<char>(code);
    if (ctrl) {
      return keys::ctrl(letter);
    }
    if (alt) {
      return keys::alt(letter);
    }
    return shift && letter >= 'a' ? letter - 'a' + 'A' : letter;
  }
  if (code >= 0x20 && code < 0x110000 && code != 0x7F && !ctrl) {
    int b = cp437_from_unicode(static_cast<char32_t>(code));
    return b > 0 ? b : 0;
  }
  return 0;
}

// Single bytes: 0x0D Enter, 0x0A (Ctrl-J) Ctrl-Enter, 0x09 Tab, 0x7F and 0x08
// Backspace, other control bytes and ASCII as themselves, 0x00 skipped.
// 0x1B starts an escape sequence; 0x80-0xFF UTF-8 or a meta byte.
KeyParse parse_key(std::string_view in, int idle_ms) {
  if (in.empty()) {
    return need_more();
  }
  auto c = static_cast<unsigned char>(in[0]);
  if (c == 0x1B) {
    return parse_escape(in, idle_ms);
  }
  if (c >= 0x80) {
    return parse_high_byte(in, idle_ms);
  }
  if (c == 0x7F || c == 0x08) {
    return key(keys::kBackspace, 1);
  }
  if (c == 0x00) {
    return skip(1);
  }
  return key(c, 1);
}

}  // namespace console
