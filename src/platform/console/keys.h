// PC key codes as the program reads them: the character code for ordinary
// keys, the scan code times 256 for extended keys.
#pragma once

namespace console::keys {

inline constexpr int kBackspace = 0x08;
inline constexpr int kTab = 0x09;
inline constexpr int kCtrlEnter = 0x0A;
inline constexpr int kEnter = 0x0D;
inline constexpr int kEsc = 0x1B;

inline constexpr int kF1 = 0x3B00;  // F1..F10 are 0x3B00..0x4400
inline constexpr int kF10 = 0x4400;
inline constexpr int kHome = 0x4700;
inline constexpr int kUp = 0x4800;
inline constexpr int kPgUp = 0x4900;
inline constexpr int kLeft = 0x4B00;
inline constexpr int kRight = 0x4D00;
inline constexpr int kEnd = 0x4F00;
inline constexpr int kDown = 0x5000;
inline constexpr int kPgDn = 0x5100;
inline constexpr int kIns = 0x5200;
inline constexpr int kDel = 0x5300;
inline constexpr int kShiftTab = 0x0F00;

// F-key n (1..10).
constexpr int function_key(int n) {
  return kF1 + (n - 1) * 0x100;
}

// Ctrl and a letter: the control character 1..26.
constexpr int ctrl(char letter) {
  return (letter | 0x20) - 'a' + 1;
}

// Alt and a letter: the letter's scan code times 256 (Alt-Q is 0x1000).
int alt(char letter);

}  // namespace console::keys
