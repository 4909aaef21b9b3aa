/*
 * Turns key scripts into tokens and plays them back through a console. parse_script gives keys and
 * the markers snap, attrs and wait, each with its line, or gives no value and sets an error that
 * names the line. The playback test moves the tokens into a ScriptConsole, which prints the
 * attached text screen to a temporary file when it passes a snap or attrs marker. The screen must
 * therefore be attached before keys are taken, and the file is read once the script has run out.
 */
#include <gtest/gtest.h>

#include <cstdio>

#include "platform/console/keys.h"
#include "platform/console/script_console.h"

namespace {

namespace keys = console::keys;
using console::ScriptToken;

std::vector<int> key_codes(const std::vector<ScriptToken>& tokens) {
  std::vector<int> out;
  for (const ScriptToken& t : tokens) {
    // A marker has no key, so its negated kind stands for it. That lets one list of numbers show
    // keys and markers in order.
    out.push_back(t.kind == ScriptToken::kKey ? t.key : -t.kind);
  }
  return out;
}

TEST(ScriptParser, ReadsTokens) {
  const int snap = -ScriptToken::kSnap, attrs = -ScriptToken::kAttrs, wait = -ScriptToken::kWait;
  struct Case {
    const char* text;
    std::vector<int> codes;
  } cases[] = {
      {"", {}},
      {"  # only a comment\n", {}},
      {"\"ab c\"", {'a', 'b', ' ', 'c'}},
      {"\"q\\\"\\\\\"", {'q', '"', '\\'}},
      {"x Q . < >", {'x', 'Q', '.', '<', '>'}},
      {"<Enter> <Esc> <C-Enter> <Tab> <BS> <Del>",
       {keys::kEnter, keys::kEsc, keys::kCtrlEnter, keys::kTab, keys::kBackspace, keys::kDel}},
      {"<Up> <Down> <Left> <Right> <PgUp> <PgDn> <Home> <End>",
       {keys::kUp, keys::kDown, keys::kLeft, keys::kRight, keys::kPgUp, keys::kPgDn, keys::kHome,
        keys::kEnd}},
      {"<F1> <F9> <F10>", {0x3B00, 0x4300, 0x4400}},
      {"<A-q> <A-Q> <C-j> <C-a>", {0x1000, 0x1000, 0x0A, 0x01}},
      {"<snap> <attrs>\n<wait> # rest", {snap, attrs, wait}},
      {"a # comment <Esc>\nb", {'a', 'b'}},
  };
  for (const Case& c : cases) {
    std::string error;
    auto tokens = console::parse_script(c.text, error);
    // Has to stop the test on failure, because the tokens are dereferenced next.
    ASSERT_TRUE(tokens.has_value()) << c.text << ": " << error;
    EXPECT_EQ(key_codes(*tokens), c.codes) << c.text;
  }
}

TEST(ScriptParser, ReportsBadTokensWithTheirLine) {
  struct Case {
    const char* text;
    const char* error;
  } cases[] = {
      {"x\n<Nope>", "line 2: unknown key <Nope>"},
      {"\n\nab", "line 3: bad token ab (type text as \"text\")"},
      {"\"open\nx", "line 1: unterminated \"text\""},
      {"<F11>", "line 1: unknown key <F11>"},
      {"<A-1>", "line 1: unknown key <A-1>"},
      {"\"a\"b", "line 1: text after the closing quote"},
  };
  for (const Case& c : cases) {
    std::string error;
    EXPECT_FALSE(console::parse_script(c.text, error).has_value()) << c.text;
    EXPECT_EQ(error, c.error) << c.text;
  }
}

TEST(ScriptParser, KeepsLineNumbers) {
  std::string error;
  auto tokens = console::parse_script("a\n\n\"bc\"\n<snap>", error);
  ASSERT_TRUE(tokens);
  std::vector<int> lines;
  for (const auto& t : *tokens) {
    lines.push_back(t.line);
  }
  EXPECT_EQ(lines, (std::vector<int>{1, 3, 3, 4}));
}

TEST(ScriptConsole, SnapsWhenTheNextKeyIsTakenAndWaitHoldsKeysBack) {
  std::string error;
  auto tokens = console::parse_script("a <wait> <snap> b <attrs>", error);
  ASSERT_TRUE(tokens);
  console::TextScreen screen;
  screen.at(0, 0).ch = 0xC9;
  screen.at(0, 1).ch = 'x';
  // The last cell of the screen, so that the end of the attribute dump is checked too.
  screen.at(24, 79).attr = 0x1F;
  console::attach_text(&screen);
  std::FILE* out = std::tmpfile();
  console::ScriptConsole c(std::move(*tokens), out);
  EXPECT_TRUE(c.key_waiting());
  EXPECT_EQ(c.read_key(), 'a');
  EXPECT_FALSE(c.key_waiting()) << "<wait> holds b back from polling";
  EXPECT_FALSE(c.key_waiting());
  // next_key goes past the wait that stopped polling and prints the snap on its way to b.
  EXPECT_EQ(c.next_key(), 'b');
  EXPECT_FALSE(c.key_waiting());
  EXPECT_EQ(c.next_key(), std::nullopt) << "the trailing <attrs> prints, then nothing is left";
  // The screen is a local object, so it is detached before it goes out of scope.
  console::attach_text(nullptr);

  std::string printed(20000, '\0');
  std::rewind(out);
  printed.resize(std::fread(printed.data(), 1, printed.size(), out));
  std::fclose(out);
  // Blanks at the end of a row are cut, so the 24 rows below the first are bare newlines.
  const std::string snap = "\u2554x\n" + std::string(24, '\n') + "----\n";
  ASSERT_GE(printed.size(), snap.size());
  EXPECT_EQ(printed.substr(0, snap.size()), snap);
  const std::string attrs = printed.substr(snap.size());
  std::string row07;
  for (int i = 0; i < 80; ++i) {
    row07 += "07";
  }
  // A row is 80 cells of two hex digits and a newline, 161 characters.
  EXPECT_EQ(attrs.substr(0, 161), row07 + "\n");
  // Row 24 has 79 untouched cells, 158 digits, and then the changed one.
  EXPECT_EQ(attrs.substr(24 * 161, 161), row07.substr(0, 158) + "1f\n");
  EXPECT_EQ(attrs.substr(25 * 161), "----\n");
}

}  // namespace
