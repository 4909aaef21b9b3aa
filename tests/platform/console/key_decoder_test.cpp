#include <gtest/gtest.h>

#include <string>

#include "platform/console/key_decoder.h"
#include "platform/console/keys.h"

namespace {

namespace keys = console::keys;
using Kind = console::KeyParse::Kind;

std::string printable(const std::string& bytes) {
  std::string out;
  for (unsigned char c : bytes) {
    if (c == 0x1b) {
      out += "ESC ";
    } else if (c < 0x20 || c >= 0x7f) {
      char hex[8];
      std::snprintf(hex, sizeof hex, "\\x%02X ", c);
      out += hex;
    } else {
      out += static_cast<char>(c);
      out += ' ';
    }
  }
  return out;
}

// Each complete sequence gives its key and uses all its bytes, with the
// terminal still busy (idle 0): nothing waits for a timeout. (A lone meta
// byte may start UTF-8, so it waits: see the next test.)
TEST(KeyDecoder, DecodesEveryKeyInEachSpelling) {
  struct Case {
    std::string bytes;
    int key;
  } cases[] = {
      // single bytes
      {"a", 'a'},
      {"Q", 'Q'},
      {"\r", keys::kEnter},
      {"\n", keys::kCtrlEnter},
      {"\t", keys::kTab},
      {"\x7f", keys::kBackspace},
      {"\x08", keys::kBackspace},
      {"\x01", keys::ctrl('a')},
      // Ctrl-Enter: kitty, modifyOtherKeys, F10 in its spellings
      {"\x1b[13;5u", keys::kCtrlEnter},
      {"\x1b[27;5;13~", keys::kCtrlEnter},
      {"\x1b[21~", keys::kCtrlEnter},
      {"\x1b[21;2~", keys::kCtrlEnter},
      {"\x1b[57414;5u", keys::kCtrlEnter},
      // Alt-letters: ESC prefix, the meta bit, kitty and modifyOtherKeys
      {"\x1bq", keys::alt('q')},
      {"\x1bQ", keys::alt('q')},
      {"\x1b[113;3u", keys::alt('q')},
      {"\x1b[27;3;113~", keys::alt('q')},
      {"\x1b"
       "b",
       keys::alt('b')},
      // F1-F10: SS3, xterm with modifiers, kitty, rxvt and the Linux console
      {"\x1bOP", keys::kF1},
      {"\x1bOQ", keys::function_key(2)},
      {"\x1bOR", keys::function_key(3)},
      {"\x1bOS", keys::function_key(4)},
      {"\x1b[1;5P", keys::kF1},
      {"\x1b[P", keys::kF1},
      {"\x1b[13~", keys::function_key(3)},
      {"\x1b[11~", keys::kF1},
      {"\x1b[15~", keys::function_key(5)},
      {"\x1b[17~", keys::function_key(6)},
      {"\x1b[18~", keys::function_key(7)},
      {"\x1b[19~", keys::function_key(8)},
      {"\x1b[20~", keys::function_key(9)},
      {"\x1b[[A", keys::kF1},
      {"\x1b[[E", keys::function_key(5)},
      // arrows: CSI, SS3 (application mode), with modifiers
      {"\x1b[A", keys::kUp},
      {"\x1b[B", keys::kDown},
      {"\x1b[C", keys::kRight},
      {"\x1b[D", keys::kLeft},
      {"\x1bOA", keys::kUp},
      {"\x1bOD", keys::kLeft},
      {"\x1b[1;3B", keys::kDown},
      // Home/End, PgUp/PgDn, Ins/Del, Shift-Tab, keypad Enter
      {"\x1b[H", keys::kHome},
      {"\x1b[F", keys::kEnd},
      {"\x1bOH", keys::kHome},
      {"\x1bOF", keys::kEnd},
      {"\x1b[1~", keys::kHome},
      {"\x1b[4~", keys::kEnd},
      {"\x1b[7~", keys::kHome},
      {"\x1b[8~", keys::kEnd},
      {"\x1b[5~", keys::kPgUp},
      {"\x1b[6~", keys::kPgDn},
      {"\x1b[2~", keys::kIns},
      {"\x1b[3~", keys::kDel},
      {"\x1b[3;5~", keys::kDel},
      {"\x1b[Z", keys::kShiftTab},
      {"\x1bOM", keys::kEnter},
      // plain keys as kitty sends them with its protocol on
      {"\x1b[27u", keys::kEsc},
      {"\x1b[13u", keys::kEnter},
      {"\x1b[9u", keys::kTab},
      {"\x1b[9;2u", keys::kShiftTab},
      {"\x1b[127u", keys::kBackspace},
      {"\x1b[97;5u", keys::ctrl('a')},
      {"\x1b[97u", 'a'},
      {"\x1b[97;2u", 'A'},
      {"\x1b[97:65;2u", 'A'},
      {"\x1b[27;5;106~", keys::ctrl('j')},
      // UTF-8 characters that code page 437 has
      {"\xc3\xa9", 0x82},
      {"\xe2\x96\x91", 0xB0},
  };
  for (const Case& c : cases) {
    console::KeyParse p = console::parse_key(c.bytes, 0);
    EXPECT_EQ(p.kind, Kind::kKey) << printable(c.bytes);
    EXPECT_EQ(p.key, c.key) << printable(c.bytes);
    EXPECT_EQ(p.used, c.bytes.size()) << printable(c.bytes);
  }
}

// The start of each sequence waits for the rest while the terminal is still
// sending; once it has been quiet for the timeout, the bytes are keys.
TEST(KeyDecoder, WaitsForSplitSequencesUntilTheTimeout) {
  struct Case {
    std::string bytes;
    int key_after_timeout;
    std::size_t used_after_timeout;
  } cases[] = {
      {"\x1b", keys::kEsc, 1},         {"\x1b[", keys::kEsc, 1},     {"\x1b[13;", keys::kEsc, 1},
      {"\x1b[27;5;13", keys::kEsc, 1}, {"\x1bO", keys::alt('o'), 2}, {"\x1b[[", keys::kEsc, 1},
      {"\xc3", keys::alt('c'), 1},     {"\xf1", keys::alt('q'), 1},
  };
  for (const Case& c : cases) {
    console::KeyParse waiting = console::parse_key(c.bytes, console::kEscTimeoutMs - 1);
    EXPECT_EQ(waiting.kind, Kind::kNeedMore) << printable(c.bytes);
    console::KeyParse late = console::parse_key(c.bytes, console::kEscTimeoutMs);
    EXPECT_EQ(late.kind, Kind::kKey) << printable(c.bytes);
    EXPECT_EQ(late.key, c.key_after_timeout) << printable(c.bytes);
    EXPECT_EQ(late.used, c.used_after_timeout) << printable(c.bytes);
  }
  EXPECT_EQ(console::parse_key("", 1000).kind, Kind::kNeedMore);
}

// Decodes a buffer to the end, as the backend does.
std::vector<int> decode_all(std::string in, int idle_ms) {
  std::vector<int> out;
  while (!in.empty()) {
    console::KeyParse p = console::parse_key(in, idle_ms);
    if (p.kind == Kind::kNeedMore) {
      break;
    }
    EXPECT_GT(p.used, 0u) << printable(in);
    in.erase(0, p.used);
    if (p.kind == Kind::kKey) {
      out.push_back(p.key);
    }
  }
  return out;
}

TEST(KeyDecoder, SeparatesKeysThatArriveTogether) {
  EXPECT_EQ(decode_all("\x1b[A\x1b[13;5uq\x1b\x1b[B", 0),
            (std::vector<int>{keys::kUp, keys::kCtrlEnter, 'q', keys::kEsc, keys::kDown}));
  // Esc then a lone ESC that the timeout resolves
  EXPECT_EQ(decode_all("x\x1b", 0), (std::vector<int>{'x'}));
  EXPECT_EQ(decode_all("x\x1b", console::kEscTimeoutMs), (std::vector<int>{'x', keys::kEsc}));
  // Esc followed by a non-letter is Esc and that key
  EXPECT_EQ(decode_all("\x1b\r", 0), (std::vector<int>{keys::kEsc, keys::kEnter}));
  // a meta byte followed by a plain byte is not UTF-8
  EXPECT_EQ(decode_all("\xf1z", 0), (std::vector<int>{keys::alt('q'), 'z'}));
}

TEST(KeyDecoder, SwallowsRepliesAndUnknownSequences) {
  // late answers to the start-up questions, kitty's flags, F11, a character
  // code page 437 lacks, a NUL: no keys, the keys after them survive
  EXPECT_EQ(decode_all("\x1b[?62;4;22c\x1b_Gi=31;OK\x1b\\\x1b[?1u\x1b[23~\xe2\x82\xacz", 0),
            (std::vector<int>{'z'}));
  EXPECT_EQ(decode_all(std::string("\0a", 2), 0), (std::vector<int>{'a'}));
  // an overlong CSI is dropped rather than waited for
  console::KeyParse p = console::parse_key("\x1b[" + std::string(100, '1'), 0);
  EXPECT_EQ(p.kind, Kind::kSkip);
  EXPECT_GT(p.used, 0u);
}

// Arbitrary bytes, rich in ESC and sequence bytes: once the terminal is
// quiet, every call consumes at least one byte and never more than it has,
// so no input can stall the decoder or make it read past the buffer.
TEST(KeyDecoder, ConsumesArbitraryBytes) {
  const char alphabet[] = "\x1b\x1b[O_;0123~uP\\\x80\xc3\xa9\xf1\r\n";
  std::uint32_t seed = 12345;
  for (int round = 0; round < 2000; ++round) {
    std::string in;
    for (int i = 0; i < 1 + round % 24; ++i) {
      seed = seed * 1103515245 + 12345;
      in += alphabet[(seed >> 16) % (sizeof alphabet - 1)];
    }
    std::string rest = in;
    while (!rest.empty()) {
      console::KeyParse p = console::parse_key(rest, console::kEscTimeoutMs);
      ASSERT_NE(p.kind, Kind::kNeedMore) << printable(in);
      ASSERT_GT(p.used, 0u) << printable(in);
      ASSERT_LE(p.used, rest.size()) << printable(in);
      rest.erase(0, p.used);
    }
  }
}

}  // namespace
