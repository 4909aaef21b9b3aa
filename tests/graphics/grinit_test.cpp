// Graphics start-up over a fake console: the recorded screen, the
// initgraph error window and its exit, and the driver path form.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "graphics/graphics.h"
#include "platform/console/keys.h"
#include "platform/device/device.h"
#include "platform/kit/forms.h"
#include "support/fake_console.h"

namespace {

using testing_console::FakeConsole;

// Keeps the modes it is switched to, and prints the text screen when it is
// restored, so that a death test can see what was on the screen at the end.
class RecordingConsole : public FakeConsole {
 public:
  // Filled only by set_mode, in the order of the calls. A test with several cases has to clear it
  // between them.
  std::vector<console::Mode> modes;
  std::vector<std::string> screen_at_key;  // rows 0..24 when the last key was read
  int read_key() override {
    // Copied before the base class hands out the key, so it is the screen as drawn while the
    // program waited. Each read replaces the copy, and the one before the last key remains.
    screen_at_key = testing_console::rows(0, 24);
    return FakeConsole::read_key();
  }
  // Only records the mode and does not pass it on to FakeConsole.
  void set_mode(console::Mode mode) override { modes.push_back(mode); }
  void restore() override {
    // Rows 2 to 6 hold the window. They go to standard error because EXPECT_EXIT matches its
    // pattern there, and the bar before each row lets a pattern anchor to the row's start.
    for (const std::string& r : testing_console::rows(2, 6)) {
      std::fprintf(stderr, "|%s\n", r.c_str());
    }
  }
};

class Grinit : public ::testing::Test {
 protected:
  void SetUp() override {
    auto c = std::make_unique<RecordingConsole>();
    // The plain pointer is taken before the move empties c. The installed console owns the object,
    // so con is good only while that console stays installed.
    con = c.get();
    console::install(std::move(c));
    // The kit, device and screen states are shared by the whole process, so each test has to start
    // by clearing what an earlier one left.
    kit::reset();
    device::device_reset();
    graphics::screen_reset();
  }
  void TearDown() override {
    device::device_reset();
    graphics::screen_reset();
  }
  RecordingConsole* con = nullptr;
};

TEST_F(Grinit, RecordsTheChosenScreenAndReturnsInTextMode) {
  struct Case {
    // The height decides the mode, with the adapter 9 in each case: 480 lines give mode 2, 350
    // give 1 and 200 give 0.
    int lines, mode;
  } cases[] = {{480, 2}, {350, 1}, {200, 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.lines);
    // Without this the second case would find four modes in the list instead of its own two.
    con->modes.clear();
    device::device_select_screen(c.lines);
    std::string path = "c:/tc/bgi";
    graphics::grinit(path);
    EXPECT_EQ(graphics::screen.graphics_adapter, 9);
    EXPECT_EQ(graphics::screen.graphics_mode, c.mode);
    EXPECT_EQ(graphics::screen.x_res, 640);
    EXPECT_EQ(graphics::screen.y_res, c.lines);
    EXPECT_EQ(path, "c:/tc/bgi");
    EXPECT_EQ(device::device_state.color, 1);
    // grinit enters graphics once and goes back to text, so exactly these two switches are
    // expected, in this order.
    EXPECT_EQ(con->modes,
              (std::vector<console::Mode>{console::Mode::kGraphics, console::Mode::kText}));
  }
}

TEST_F(Grinit, BatchStartUpOpensTheScreenInGraphicsMode) {
  ASSERT_TRUE(graphics::gr_open_screen(350));
  EXPECT_EQ(graphics::screen.graphics_mode, 1);
  EXPECT_EQ(graphics::screen.y_res, 350);
  // The last row counts from zero: 350 lines end at row 349.
  EXPECT_EQ(device::getmaxy(), 349);
  // Unlike grinit, this call leaves the console in graphics mode, so there is no second switch.
  EXPECT_EQ(con->modes, std::vector<console::Mode>{console::Mode::kGraphics});
  EXPECT_FALSE(graphics::gr_open_screen(768));
}

TEST_F(Grinit, InitErrorShowsTheCodeAndEndsWithStatusZero) {
  struct Case {
    int code;
    const char* message;
  } cases[] = {
      {-2, "cannot detect a graphics card"},
      {-3, "cannot find driver file"},
      {-4, "invalid driver"},
      {-5, "insufficient memory to load driver"},
  };
  for (const Case& c : cases) {
    // The window's frame on row 2, the message on row 3 from column 5.
    std::string screen = std::string("\\|   ┌(─)+initgraph error(─)+┐\n\\|   │ ") + c.message;
    // The death test runs initerror in a child process, so its exit does not end the test program.
    // A pattern may match anywhere in the output, so the window and the message line are checked
    // in separate runs.
    EXPECT_EXIT(graphics::initerror(c.code), ::testing::ExitedWithCode(0), screen) << c.code;
    EXPECT_EXIT(graphics::initerror(c.code), ::testing::ExitedWithCode(0),
                std::string("quorin: initgraph error: ") + c.message + "\n")
        << c.code;
  }
  // A code outside the table above leaves the window's message row blank, and the line on standard
  // error ends after "initgraph error" with no colon.
  EXPECT_EXIT(graphics::initerror(-10), ::testing::ExitedWithCode(0),
              "\\|   │ +│\n(.|\n)*quorin: initgraph error\n");
}

class DriverPath : public Grinit {
 protected:
  void type(const std::string& text) {
    for (char ch : text) {
      // The cast keeps a byte above 0x7F from becoming a negative key where char is signed.
      con->keys.push_back(static_cast<unsigned char>(ch));
    }
  }
};

TEST_F(DriverPath, CheckWantsAnExistingDirectory) {
  std::string value;
  std::unique_ptr<kit::TRANSACTION> tp = kit::vpreload(1);
  // The form's single field is tied to value, so assigning to value below changes what gr_chk sees
  // without building the form again.
  kit::vdeffld(tp.get(), 0, kit::kFieldString, 1, 1, "", -1, 45, nullptr, &value);
  std::filesystem::path here = std::filesystem::current_path();
  struct Case {
    std::string value;
    // The last path exists but is a file, so existing is not enough to be accepted.
    int valid;
  } cases[] = {{"/", 1}, {".", 1}, {"/no/such/directory", 0}, {"/proc/self/status", 0}};
  for (const Case& c : cases) {
    value = c.value;
    EXPECT_EQ(graphics::gr_chk(tp.get()), c.valid) << c.value;
    // The check must not leave the process in the directory it tried.
    EXPECT_EQ(std::filesystem::current_path(), here);
  }
}

TEST_F(DriverPath, FormTakesTheTypedDirectory) {
  std::string path = "c:/tc/bgi";
  type("/tmp");
  con->keys.push_back(console::keys::kCtrlEnter);
  graphics::driver_path_form(path);
  EXPECT_EQ(path, "/tmp");
  // Nothing of the form is left on the screen.
  for (const std::string& r : testing_console::rows(0, 24)) {
    EXPECT_EQ(r, "");
  }
}

TEST_F(DriverPath, FormShowsItsTextsAndEscStillKeepsWhatWasTyped) {
  std::string path = "c:/tc/bgi";
  type("/no/such");
  con->keys.push_back(console::keys::kCtrlEnter);  // refused: the directory does not exist
  con->keys.push_back(console::keys::kEsc);
  graphics::driver_path_form(path);
  EXPECT_EQ(path, "/no/such");
  // The last key read was Esc, so this is the form after Ctrl-Enter had been refused.
  const std::vector<std::string>& at_esc = con->screen_at_key;
  // The end of the range is exclusive: offsets 2 to 7 give rows 2 to 6.
  EXPECT_EQ(std::vector<std::string>(at_esc.begin() + 2, at_esc.begin() + 7),
            (std::vector<std::string>{
                "   ┌──────────────graphics drivers path───────────────┐",
                "   │ graphics drivers were not found in the path:     │",
                "   │ /no/such                                         │",
                "   │ please enter the correct path                    │",
                "   └──────────────────────────────────────────────────┘",
            }));
  EXPECT_EQ(at_esc[23], "                           │ Ctrl-Enter to continue │");
}

}  // namespace
