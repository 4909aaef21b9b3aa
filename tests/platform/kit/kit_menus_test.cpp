/*
 * Runs a small menu with one submenu on a fake console and checks what was chosen, which functions
 * ran and what the screen showed. Keys are queued before mnudo, which reads them until an item is
 * chosen or Esc closes the menu. The item functions and the help hook record their calls in
 * globals, which each new TestMenu clears.
 */
#include <gtest/gtest.h>

#include "platform/console/keys.h"
#include "platform/kit/menus.h"
#include "support/fake_console.h"

namespace {

namespace keys = console::keys;
using testing_console::fresh_kit;

std::vector<std::string> ran;  // functions run by the menu, in order
int run_a() {
  ran.push_back("a");
  return 1;
}
int run_b() {
  ran.push_back("b");
  return 1;
}
int run_c() {
  ran.push_back("c");
  return 1;
}
int run_sub() {
  ran.push_back("sub");
  return 1;
}
kit::MENUITEM* helped = nullptr;
void help_hook(kit::MENUITEM* item) {
  helped = item;
}

struct TestMenu {
  std::unique_ptr<kit::MENUHDR> m = kit::mnucrhdr(2);
  kit::MENUITEM* alpha;
  kit::MENUITEM* beta;
  kit::MENUITEM* blue;
  kit::MENUITEM* more;
  kit::MENUITEM* sub;
  kit::MENUITEM* quit;
  TestMenu() {
    ran.clear();
    helped = nullptr;
    alpha = kit::mnuaditm("Alpha", "first ", 'A', 0, nullptr, m.get(), run_a);
    beta = kit::mnuaditm("Beta", "second", 'B', 0, nullptr, m.get(), run_b);
    blue = kit::mnuaditm("Blue", "third ", 'B', 0, nullptr, m.get(), run_c);
    // No function of its own: choosing it opens the submenu that holds Sub.
    more = kit::mnuaditm("More", "opens ", 'M', 0, nullptr, m.get(), nullptr);
    // Also without a function, so choosing it returns the item and leaves ran empty. 0x1000 is its
    // hot key.
    quit = kit::mnuaditm("Quit", "leaves", 'Q', 0x1000, nullptr, m.get(), nullptr);
    // The parent is passed as an item, so More has to be made before it.
    sub = kit::mnuaditm("Sub", "inside", 'S', 0, more, m.get(), run_sub);
    kit::mnughfn(m.get(), help_hook);
  }
};

TEST(KitMenus, ChoosesByLetterEnterAndHotKey) {
  struct Case {
    std::vector<int> keys;
    const char* chosen;  // item0 of the result, "" for none
    std::vector<std::string> ran;
  } cases[] = {
      {{'a'}, "Alpha", {"a"}},
      {{'B', keys::kEnter}, "Beta", {"b"}},            // shared letter: moves, does not choose
      {{'b', 'b', keys::kEnter}, "Blue", {"c"}},       // and on to the next with it
      {{'b', 'b', 'b', keys::kEnter}, "Beta", {"b"}},  // round again
      {{keys::kDown, keys::kDown, keys::kEnter}, "Blue", {"c"}},
      {{keys::kUp, keys::kEnter}, "Quit", {}},  // Up from the first goes round
      {{keys::kEnd, keys::kHome, keys::kEnter}, "Alpha", {"a"}},
      {{0x1000}, "Quit", {}},
      {{'m', 's'}, "Sub", {"sub"}},
      {{'m', keys::kEnter}, "Sub", {"sub"}},
      {{'m', 0x1000}, "Quit", {}},               // hot key from the submenu
      {{'m', keys::kEsc, 'a'}, "Alpha", {"a"}},  // Esc closes only the submenu
      {{keys::kEsc}, "", {}},
  };
  for (const Case& c : cases) {
    auto& fake = fresh_kit();
    fake.keys.assign(c.keys.begin(), c.keys.end());
    TestMenu t;
    // Taken before the menu is drawn, to show below that mnudo puts back what it covered.
    const console::TextScreen before = kit::screen();
    kit::MENUITEM* got = kit::mnudo(t.m.get(), nullptr);
    EXPECT_EQ(got == nullptr ? "" : got->item0, c.chosen) << "case " << c.chosen;
    EXPECT_EQ(ran, c.ran) << "case " << c.chosen;
    // A key left over would mean that the menu ended too early, for instance if Esc in the submenu
    // had closed both.
    EXPECT_TRUE(fake.keys.empty()) << "case " << c.chosen;
    EXPECT_EQ(kit::screen().cells, before.cells) << "menu left on screen, case " << c.chosen;
  }
}

TEST(KitMenus, ShowsItemsLetterAndDescriptionOfHighlightedItem) {
  auto& fake = fresh_kit();
  TestMenu t;
  t.m->toprow = 2;
  t.m->topcol = 3;
  fake.keys = {keys::kDown};
  // Reading the second key fails: look at the screen the user saw then.
  EXPECT_THROW(kit::mnudo(t.m.get(), nullptr), std::runtime_error);
  // The frame's corner is at row 2, column 3. Five letters of the longest name and a blank on each
  // side make it seven wide inside, so Beta is on row 4 with its "B" at column 5, and the
  // description is on row 9.
  EXPECT_EQ(testing_console::rows(2, 10),
            (std::vector<std::string>{"   ┌───────┐", "   │ Alpha │", "   │ Beta  │",
                                      "   │ Blue  │", "   │ More  │", "   │ Quit  │",
                                      "   ├───────┤", "   │second │", "   └───────┘"}));
  const auto& s = kit::screen();
  // The highlighted item's letter takes its background from sattr and its foreground from lattr.
  EXPECT_EQ(s.at(4, 5).attr, (t.m->sattr & 0xF0) | (t.m->lattr & 0x0F)) << "B of Beta";
  EXPECT_EQ(s.at(4, 6).attr, t.m->sattr);
  EXPECT_EQ(s.at(3, 5).attr, t.m->lattr) << "A of Alpha";
  EXPECT_EQ(s.at(3, 6).attr, t.m->uattr);
  EXPECT_EQ(s.at(9, 4).attr, t.m->dattr);
}

TEST(KitMenus, F1CallsTheHelpHookWithTheHighlightedItem) {
  auto& fake = fresh_kit();
  TestMenu t;
  fake.keys = {keys::kDown, keys::kF1, keys::kEsc};
  // Help does not close the menu: Esc is still needed, and gives the null result.
  EXPECT_EQ(kit::mnudo(t.m.get(), nullptr), nullptr);
  EXPECT_EQ(helped, t.beta);
}

TEST(KitMenus, ComesBackOnTheItemLastChosen) {
  auto& fake = fresh_kit();
  TestMenu t;
  // The first call uses three keys. The second sees only Enter, so it has to start on Blue to
  // choose it.
  fake.keys = {'b', 'b', keys::kEnter, keys::kEnter};
  kit::mnudo(t.m.get(), nullptr);
  EXPECT_EQ(kit::mnudo(t.m.get(), nullptr), t.blue);
}

}  // namespace
