/*
 * Checks how code page 437 bytes become Unicode: single bytes as code points, with glyphs in place
 * of control characters, and whole strings as UTF-8.
 */
#include <gtest/gtest.h>

#include "platform/console/cp437.h"

namespace {

TEST(Cp437, ShowsGlyphsForControlBytes) {
  struct Case {
    unsigned char byte;
    char32_t cp;
  } cases[] = {
      {0x00, U' '},    {0x01, U'\u263A'}, {0x1E, U'\u25B2'}, {0x1F, U'\u25BC'},
      {'A', U'A'},     {0x7F, U'\u2302'}, {0xB3, U'\u2502'}, {0xC4, U'\u2500'},
      {0xC9, U'\u2554'}, {0xCE, U'\u256C'}, {0xDB, U'\u2588'}, {0xFF, U'\u00A0'},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(console::cp437_to_unicode(c.byte), c.cp) << "byte " << int(c.byte);
  }
}

TEST(Cp437, EncodesUtf8) {
  // The two control bytes become arrows, while the plain text after them stays unchanged.
  EXPECT_EQ(console::cp437_to_utf8("\x1e\x1f ok"), "\u25B2\u25BC ok");
  EXPECT_EQ(console::cp437_to_utf8("\xc9\xcd\xbb"), "\u2554\u2550\u2557");
}

}  // namespace
