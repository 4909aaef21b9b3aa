// What valid_text makes of each kind of byte a text may hold, worked out by
// hand from the UTF-8 rules; and that a command hears of the first text
// mended once.
#include "platform/text/valid_text.h"

#include <gtest/gtest.h>

#include <string>

namespace text {
namespace {

// The UTF-8 bytes of U+FFFD, which stands in for each byte that is not part of a well-formed
// sequence.
const std::string kFffd = "\xef\xbf\xbd";

// Replacement goes byte by byte, not sequence by sequence: "\xe2\x82z" loses two bytes, so it
// gives two replacement characters and keeps the z. Well-formed controls are spelled out as
// visible ASCII instead, so the single byte 0x07 becomes the four characters \x07, while tab, line
// feed and carriage return pass unchanged.
TEST(ValidText, MendsEachIllFormedByteAndEscapesControls) {
  const struct {
    const char* what;
    std::string in;
    std::string out;
  } cases[] = {
      {"ASCII", "0080aaa", "0080aaa"},
      {"two, three and four bytes", "\xc3\xa9\xe2\x82\xac\xf0\x9f\x90\x9f",
       "\xc3\xa9\xe2\x82\xac\xf0\x9f\x90\x9f"},
      {"tab, line feed, carriage return", "a\tb\nc\rd", "a\tb\nc\rd"},
      {"a stray byte",
       "a\xff"
       "a",
       "a" + kFffd + "a"},
      {"a lone continuation byte", "\x80", kFffd},
      {"a sequence cut short, then ASCII", "\xe2\x82z", kFffd + kFffd + "z"},
      {"a sequence cut at the end", "ab\xf0\x9f\x90", "ab" + kFffd + kFffd + kFffd},
      {"an overlong slash", "\xc0\xaf", kFffd + kFffd},
      {"an overlong three-byte form", "\xe0\x80\xaf", kFffd + kFffd + kFffd},
      {"a surrogate", "\xed\xa0\x80", kFffd + kFffd + kFffd},
      {"past U+10FFFF", "\xf4\x90\x80\x80", kFffd + kFffd + kFffd + kFffd},
      {"U+FFFE and U+FFFF, which XML refuses", "\xef\xbf\xbe\xef\xbf\xbf", kFffd + kFffd},
      {"NUL", std::string("a\0b", 3), "a\\x00b"},
      {"escape and bell", "\x1b[2J\x07", "\\x1b[2J\\x07"},
      {"DEL", "\x7f", "\\x7f"},
      {"a C1 control",
       "\xc2\x9b"
       "1m",
       "\\u009b1m"},
      {"U+00A0 after the C1 range", "\xc2\xa0", "\xc2\xa0"},
      {"the replacement character itself", kFffd, kFffd},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(valid_text(c.in), c.out);
  }
}

TEST(ValidText, TheFirstTextMendedIsToldOnceAndValidOnesAreNot) {
  // The mended text is remembered between calls, so whatever an earlier test left is taken out
  // first.
  take_first_mended();
  EXPECT_EQ(valid_text("0080aaa"), "0080aaa");
  EXPECT_FALSE(take_first_mended().has_value());
  // Both calls change their text, but only the first is kept; it is handed back in its mended
  // form, and taking it leaves nothing for the next call.
  valid_text("a\xff");
  valid_text("b\x01");
  std::optional<std::string> first = take_first_mended();
  ASSERT_TRUE(first.has_value());
  EXPECT_EQ(*first, "a" + kFffd);
  EXPECT_FALSE(take_first_mended().has_value());
}

}  // namespace
}  // namespace text
