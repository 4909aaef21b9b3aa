/*
 * Checks the shell's windows and field rules by what a fake console shows and how many keys it
 * hands out. Keys are queued in fake.keys before the call; an empty queue afterwards proves that
 * they were all taken, and fake.reads tells whether an error window waited at all. Where a window
 * has to be looked at while it is still open, the queue is left empty, so that the call breaks off
 * at its first wait. The kit's screen is shared by all calls, so fresh_kit() starts each case
 * over, and the tests of the file rules work in a scratch directory.
 */
#include <gtest/gtest.h>

#include <unistd.h>

#include <climits>
#include <filesystem>
#include <fstream>

#include "platform/console/keys.h"
#include "shell/fields.h"
#include "shell/windows.h"
#include "support/fake_console.h"
#include "support/scratch_dir.h"

namespace {

namespace keys = console::keys;
using testing_console::fresh_kit;
using testing_console::rows;
using Rows = std::vector<std::string>;

// Runs body with the screen it leaves at the key it waits for: the fake
// console throws at the first key it has not been given.
template <typename F>
void at_first_key(F body) {
  EXPECT_THROW(body(), std::runtime_error);
}

TEST(ShellWierror, IsAtLeastSevenWideWithThePromptThreeRowsBelow) {
  // The inside is the message and a blank on either side, but at least seven columns: "abc" needs
  // 3 + 2 = 5 and gets 7, while the message of thirty gets 32.
  struct Case {
    std::string message;
    Rows screen;  // rows 1 to 6, from column 44
  } cases[] = {
      {"",
       {"┌─error─┐", "│       │", "└───────┘", "┌───────────────┐", "│ press any key │",
        "└───────────────┘"}},
      {"abc",
       {"┌─error─┐", "│ abc   │", "└───────┘", "┌───────────────┐", "│ press any key │",
        "└───────────────┘"}},
      {"a message of thirty characters",
       {"┌─────────────error──────────────┐", "│ a message of thirty characters │",
        "└────────────────────────────────┘", "┌───────────────┐", "│ press any key │",
        "└───────────────┘"}},
  };
  for (const Case& c : cases) {
    fresh_kit();
    shell::wind_setup();
    at_first_key([&] { shell::wierror(2, 45, c.message); });
    Rows got = rows(1, 6);
    for (auto& r : got) {
      // A row may be shorter than 44, and substr() throws when it starts past the end, hence the
      // min. Columns and bytes agree here because what stands left of the window is blanks.
      r = r.substr(std::min<std::size_t>(r.size(), 44));
    }
    EXPECT_EQ(got, c.screen) << "message '" << c.message << "'";
    EXPECT_EQ(kit::screen().at(2, 46).attr, 0x09) << "the message's text";
    EXPECT_EQ(kit::screen().at(5, 46).attr, 0x0B) << "the prompt's text";
  }
}

TEST(ShellWierror, GoesAfterOneKeyAndLeavesTheScreenAsItWas) {
  auto& fake = fresh_kit();
  shell::wind_setup();
  const console::TextScreen before = kit::screen();
  // The single key has to take away both the error window and its prompt; a second wait would
  // throw.
  fake.keys = {'x'};
  shell::wierror(2, 45, "directory not found");
  EXPECT_EQ(kit::screen().cells, before.cells);
  EXPECT_EQ(shell::window_state.wherror, -1);
  EXPECT_EQ(shell::window_state.whpak, -1);
}

TEST(ShellWindows, WiinvAndWigenlpLayout) {
  fresh_kit();
  shell::wind_setup();
  // The position is that of the cell inside the frame's corner: 23, 13 puts the corner itself at
  // row 22, column 12.
  const int wi = shell::wiinv(23, 13, "Ctrl-Enter to continue");
  const int w = shell::wigenlp(1, 56, 30, 24, 4, 24, kit::kFrameSingle, "run info");
  kit::vratputs(w, 0, 1, -1, "species = 3");
  EXPECT_EQ(rows(22, 24), (Rows{"            ┌──────instructions──────┐",
                                "            │ Ctrl-Enter to continue │",
                                "            └────────────────────────┘"}));
  // 24 columns at column 56: the right frame falls off the screen.
  EXPECT_EQ(testing_console::row(0).substr(55), "┌────────run info────────");
  EXPECT_EQ(testing_console::row(1).substr(55), "│ species = 3");
  EXPECT_EQ(testing_console::row(5).substr(55), "└────────────────────────");
  kit::vdelete(w, 0);
  kit::vdelete(wi, 0);
}

TEST(ShellScroll, MovesTheViewByRowsColumnsAndPagesUntilEsc) {
  // A page is the 4 rows handed to scroll(), and the last top row is 20 - 4 = 16. Moves past the
  // start are held: Down then Page Up ends at 0, not -3, and two Lefts leave column 0, so one
  // Right gives 1.
  struct Case {
    std::vector<int> keys;
    int row0, col0;
  } cases[] = {
      {{keys::kPgDn}, 4, 0},
      {{keys::kPgDn, keys::kPgDn, keys::kPgDn, keys::kPgDn}, 16, 0},  // held at the end
      {{keys::kPgDn, keys::kUp, 'x'}, 3, 0},
      {{keys::kDown, keys::kPgUp}, 0, 0},
      {{keys::kLeft, keys::kLeft, keys::kRight}, 0, 1},
  };
  for (const Case& c : cases) {
    auto& fake = fresh_kit();
    const int w = testing_console::lettered_window(20, 30);
    kit::vwind(w, 4, 10, 0, 0);
    kit::visible(w, 1, 0);
    fake.keys.assign(c.keys.begin(), c.keys.end());
    fake.keys.push_back(keys::kEsc);
    shell::scroll(4, w);
    EXPECT_TRUE(fake.keys.empty());
    // The cell in the corner tells both offsets, as the window's letters count its rows from A and
    // its attributes count its columns.
    EXPECT_EQ(kit::screen().at(0, 0).ch, 'A' + c.row0) << c.keys.size() << " keys";
    EXPECT_EQ(kit::screen().at(0, 0).attr, c.col0) << c.keys.size() << " keys";
  }
}

TEST(ShellList, ShowsEveryRowAndPagesByTwentyOnlyWhenLongerThanItsView) {
  // The view holds 21 rows. With 30 the top can go no further than 30 - 21 = 9, while 50 rows
  // leave room for the full step of 20.
  struct Case {
    int rows;
    int top_after_pgdn;  // the list's row at the window's top after Page Down
  } cases[] = {{5, 0}, {21, 0}, {30, 9}, {50, 20}};  // 30: held at the end
  // The rule is put together in a loop because the character takes several bytes in UTF-8, which
  // the fill constructor of std::string cannot repeat.
  std::string rule;
  for (int i = 0; i < 20; ++i) {
    rule += "─";
  }
  auto shown = [](int i) {
    std::string text = "  row " + std::to_string(i);
    return "       │" + text + std::string(20 - text.size(), ' ') + "│";
  };
  for (const Case& c : cases) {
    auto& fake = fresh_kit();
    Rows list;
    for (int i = 0; i < c.rows; ++i) {
      list.push_back("row " + std::to_string(i));
    }
    const int w = shell::wilist(list, 20, 2, 0x01);
    // The top frame is in row 1 and the list starts in row 2. Five rows put the bottom frame at 5
    // + 2 = 7 and list row 4 just above it, in row 6.
    const int bottom = std::min(c.rows, shell::kListShown) + 2;
    EXPECT_EQ(testing_console::row(1), "       ┌" + rule + "┐") << c.rows;
    EXPECT_EQ(testing_console::row(2), shown(0)) << c.rows;
    EXPECT_EQ(testing_console::row(bottom - 1), shown(bottom - 3)) << c.rows;
    EXPECT_EQ(testing_console::row(bottom), "       └" + rule + "┘") << c.rows;
    fake.keys = {keys::kPgDn, keys::kEsc};
    shell::scroll_list(w, c.rows);
    EXPECT_TRUE(fake.keys.empty());
    EXPECT_EQ(testing_console::row(2), shown(c.top_after_pgdn)) << c.rows;
    kit::vdelete(w, 0);
  }
  auto& fake = fresh_kit();
  // An empty list opens no window and gives -1, which scroll_list() accepts below.
  EXPECT_EQ(shell::wilist({}, 20, 2, 0x01), -1);
  fake.keys = {'x', keys::kPgDn, keys::kEsc};
  shell::scroll_list(-1, 0);  // no list: waits for Esc only
  EXPECT_TRUE(fake.keys.empty());
}

TEST(ShellFieldRules, DirectoryMustExistAndTheWorkingDirectoryStays) {
  testing_support::InScratchDir tmp;
  std::filesystem::create_directory("run");
  struct Case {
    const char* dir;
    int ok;
  } cases[] = {{"run", 1}, {".", 1}, {"nowhere", 0}, {"run/nowhere", 0}};
  for (const Case& c : cases) {
    auto& fake = fresh_kit();
    // The key is there for the error window of a refusal; a directory that passes must leave it
    // unread.
    fake.keys = {'x'};
    EXPECT_EQ(shell::directory_chk(c.dir), c.ok) << c.dir;
    EXPECT_EQ(fake.reads, c.ok ? 0 : 1) << "an error window waits for a key: " << c.dir;
    EXPECT_EQ(std::filesystem::current_path(), tmp.path()) << c.dir;
  }
}

TEST(ShellFieldRules, FileMustOpenForReading) {
  testing_support::InScratchDir tmp;
  std::filesystem::create_directory("run");
  // A directory can be opened for reading on POSIX systems and fails at the first read, so a
  // successful open would not be enough to refuse break.2.
  std::filesystem::create_directory("run/break.2");
  std::ofstream("run/break.1") << "x";
  struct Case {
    const char* name;
    int ok;
  } cases[] = {{"break.1", 1}, {"break.3", 0}, {"break.2", 0}};  // a directory is no file
  for (const Case& c : cases) {
    auto& fake = fresh_kit();
    // refusal_chk() passes on a null message and otherwise shows the text and waits, which takes
    // this key.
    fake.keys = {'x'};
    EXPECT_EQ(shell::refusal_chk(shell::file_opens("run", c.name) ? nullptr : "file not found"),
              c.ok)
        << c.name;
    EXPECT_EQ(fake.reads, c.ok ? 0 : 1) << c.name;
  }
}

}  // namespace
