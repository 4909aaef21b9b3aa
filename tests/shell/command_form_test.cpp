/*
 * Drives command forms with keys queued beforehand in a fake console, and checks what they do to
 * the fields, the callbacks and the screen. TestCommand ties a form to two values of its own and
 * counts the runs of its defaults and analysis; the last test ties one to the shared directory
 * instead. A test fills fake.keys, calls command_form() and then looks at the counters and at
 * kit::screen(). A form ends at Esc, or with a std::runtime_error when it waits for a key that the
 * queue does not have, which leaves the screen as it was at that moment.
 */
#include <gtest/gtest.h>

#include "platform/console/keys.h"
#include "shell/command_form.h"
#include "shell/fields.h"
#include "shell/windows.h"
#include "support/fake_console.h"

namespace {

namespace keys = console::keys;
using testing_console::fresh_kit;
using testing_console::row;

// A command of two fields whose defaults and analysis count their runs.
struct TestCommand {
  testing_console::FakeConsole& fake = fresh_kit();
  int first = 1;
  std::string file;
  int count = 0;
  int defaults = 0;
  int analyses = 0;
  std::string seen;  // the file name each analysis ran with
  // The form keeps pointers to the members above and callbacks that hold this, so a copied
  // TestCommand would still work on the original.
  shell::CommandForm form;

  TestCommand() {
    shell::wind_setup();
    form.title = "test";
    form.first = &first;
    form.fields = {shell::text_field("input file =", 12, &file),
                   shell::int_field("count      =", 4, &count)};
    form.defaults = [this] {
      ++defaults;
      file = "break.1";
      count = 100;
    };
    form.analysis = [this] {
      ++analyses;
      seen += file + ";";
    };
  }
};

TEST(ShellCommandForm, EscReturnsWithoutRunningTheAnalysis) {
  TestCommand t;
  const console::TextScreen before = kit::screen();
  t.fake.keys = {'x', keys::kEsc};
  EXPECT_EQ(shell::command_form(t.form), 1);
  EXPECT_EQ(t.analyses, 0);
  EXPECT_EQ(t.defaults, 1);
  EXPECT_EQ(t.first, 0);
  EXPECT_EQ(t.file, "break.1") << "the edit under the cursor is dropped on Esc";
  EXPECT_EQ(kit::screen().cells, before.cells) << "form and instruction line are removed";
}

TEST(ShellCommandForm, CtrlEnterRunsAndShowsTheFormAgainWithItsValues) {
  TestCommand t;
  // Typing replaces a field's old value: break.1 becomes b.2 and 100 becomes 7. The first
  // Ctrl-Enter runs the analysis with these, the second runs it again unchanged, and the third
  // pass finds no key.
  t.fake.keys = {'b', '.', '2', keys::kDown, '7', keys::kCtrlEnter, keys::kCtrlEnter};
  EXPECT_THROW(shell::command_form(t.form), std::runtime_error);  // waits on the third pass
  EXPECT_EQ(t.analyses, 2);
  EXPECT_EQ(t.seen, "b.2;b.2;");
  EXPECT_EQ(t.count, 7);
  EXPECT_EQ(row(2), "╔═════════════════════════test═════════════════════════╗");
  EXPECT_EQ(row(3), "║ input file =b.2                                      ║");
  EXPECT_EQ(row(4), "║ count      =7                                        ║");
  EXPECT_EQ(row(23).substr(12), "│ ▲▼, or Enter to select; Esc to exit; Ctrl-Enter to run │");

  // Chosen again: the defaults are not stored a second time.
  t.fake.keys = {keys::kEsc};
  shell::command_form(t.form);
  EXPECT_EQ(t.defaults, 1);
  EXPECT_EQ(t.file, "b.2");
}

TEST(ShellCommandForm, InstallsTheCommandsCallbacks) {
  TestCommand t;
  t.first = 0;
  shell::CommandForm& form = t.form;
  static int checks = 0, accepted = 0, entered = 0;
  // The statics let the lambdas count without a capture, but their initialisers run just once per
  // process, so a repeated test needs this reset.
  checks = accepted = entered = 0;
  form.check = [](kit::TRANSACTION* tp) { return ++checks, tp->cur_fld == 0 ? 1 : 0; };
  form.accepted = [](kit::TRANSACTION*) { return ++accepted; };
  form.on_field = [](kit::TRANSACTION*) { return ++entered, 0; };
  bool prepared = false;
  form.prepare = [&](kit::TRANSACTION& tp, int w) {
    prepared = tp.window == -1 && kit::window_exists(w) && tp.def[0].use_ext == 1 &&
               tp.def[1].use_ext == 1;
  };
  // The first Down checks field 0, which passes, is accepted and enters field 1. The second is
  // refused there, so nothing more is accepted or entered, and Esc leaves.
  t.fake.keys = {keys::kDown, keys::kDown, keys::kEsc};
  shell::command_form(form);
  EXPECT_TRUE(prepared);
  EXPECT_EQ(checks, 2);  // field 0 passes, field 1 is refused
  EXPECT_EQ(accepted, 1);
  EXPECT_EQ(entered, 2);  // field 0 at the start, field 1
  EXPECT_EQ(t.defaults, 0) << "no first use";
}

TEST(ShellCommandForm, SharedDirectoryAndItsRule) {
  auto& fake = fresh_kit();
  shell::wind_setup();
  shell::shared.directory = shell::kDefaultDirectory;
  shell::CommandForm form;
  form.title = "bars";
  form.fields = {shell::text_field("directory  =", 39, &shell::shared.directory)};
  form.check = [](kit::TRANSACTION*) { return shell::directory_chk(shell::shared.directory); };
  // Enter on "no" opens the error window and x closes it. The two backspaces then delete "no", and
  // "." is a directory that exists.
  fake.keys = {'n', 'o',          keys::kEnter, 'x', keys::kBackspace, keys::kBackspace,
               '.', keys::kEnter, keys::kEsc};
  shell::command_form(form);
  EXPECT_EQ(shell::shared.directory, ".");
  EXPECT_TRUE(fake.keys.empty());

  // After the error window the cursor is back in the field, after "no".
  fake.keys = {'n', 'o', keys::kEnter, 'x'};
  EXPECT_THROW(shell::command_form(form), std::runtime_error);
  const console::TextScreen& s = kit::screen();
  EXPECT_TRUE(s.cursor_shown);
  EXPECT_EQ(s.cursor_row, 3);
  // One column of frame, 13 for a blank and the 12 characters of the prompt, and 2 for the "no"
  // already typed.
  EXPECT_EQ(s.cursor_col, 1 + 13 + 2);
  EXPECT_EQ(row(1), "") << "the error window is gone";
  shell::shared.directory = shell::kDefaultDirectory;
}

}  // namespace
