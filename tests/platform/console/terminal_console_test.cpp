// The terminal console against a scripted terminal on a pseudo-terminal: the
// test plays the terminal, answers (or not) the start-up questions, and
// reads what the console sends, so the choice of graphics and the frames can
// be checked without a terminal that draws sixel or kitty images.
#include <gtest/gtest.h>

#include <poll.h>
#include <pty.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <string>

#include "kitty_model.h"
#include "platform/console/console.h"
#include "platform/console/graphics_encoders.h"
#include "platform/console/screen.h"
#include "platform/console/terminal_console.h"

namespace {

// What the child does with the console once it runs.
enum class Script { kOneFrame, kUnchangedFrames, kOneRowChanged, kEdits };

// The frames of Script::kEdits on a 160 x 48 screen of red (2.5 x 2 pixels
// a cell): step 0 is the first; then the whole screen, one pixel, a box
// and a distant pixel, and a pixel again.
constexpr int kEditSteps = 5;
void draw_edit_step(console::Framebuffer& fb, int step) {
  auto put = [&](int x, int y, std::uint8_t c) {
    fb.pixels[static_cast<std::size_t>(y) * fb.width + x] = c;
  };
  if (step == 1) {
    std::fill(fb.pixels.begin(), fb.pixels.end(), 3);
  } else if (step == 2) {
    put(10, 5, 2);
  } else if (step == 3) {
    for (int y = 30; y < 33; ++y) {
      for (int x = 40; x < 48; ++x) {
        put(x, y, 14);
      }
    }
    put(0, 47, 1);
  } else if (step == 4) {
    put(63, 0, 15);
  }
  ++fb.version;
}

// The environment that tells the console which terminal it is in; null
// leaves a variable unset.
struct TerminalEnv {
  const char* term = "xterm-256color";
  const char* tmux = nullptr;
  const char* sty = nullptr;
};

void set_or_unset(const char* name, const char* value) {
  if (value != nullptr) {
    setenv(name, value, 1);
  } else {
    unsetenv(name);
  }
}

// Runs the console in a child on a pseudo-terminal whose replies to the
// start-up questions are `replies` (none: the terminal stays silent), and
// returns every byte the child wrote. The child exits 0 when all went well.
// The replies are typed ahead, so a slow machine cannot miss the wait.
std::string run_console(console::GraphicsMethod method,
                        const std::string& replies,
                        Script script,
                        int& status,
                        const TerminalEnv& env = {}) {
  int master = -1;
  winsize ws{25, 80, 640, 400};
  termios raw{};
  cfmakeraw(&raw);
  pid_t pid = forkpty(&master, nullptr, &raw, &ws);
  if (pid == 0) {
    set_or_unset("TERM", env.term);
    set_or_unset("TMUX", env.tmux);
    set_or_unset("STY", env.sty);
    static console::TextScreen text;
    static console::Framebuffer fb;
    fb.width = script == Script::kEdits ? 160 : 16;
    fb.height = script == Script::kOneFrame || script == Script::kUnchangedFrames
                    ? 12
                    : 48;  // 48: two pixel rows a cell row
    fb.pixels.assign(static_cast<std::size_t>(fb.width * fb.height), 4);
    console::attach_text(&text);
    console::attach_graphics(&fb);
    auto c = console::make_terminal_console(method);
    if (!c) {
      _exit(10);
    }
    c->set_mode(console::Mode::kGraphics);
    c->present();
    if (script == Script::kUnchangedFrames) {
      // well past the frame interval, with nothing drawn, or drawn the
      // same: no new frame
      for (int i = 0; i < 200; ++i) {
        c->key_waiting();
        if (i == 100) {
          ++fb.version;
        }
        usleep(1000);
      }
      fb.pixels.assign(16 * 12, 2);
      ++fb.version;
      c->present();
    }
    if (script == Script::kOneRowChanged) {
      fb.pixels[10 * 16 + 3] = 2;  // pixel row 10: the sixth cell row
      ++fb.version;
      c->present();
    }
    for (int step = 1; script == Script::kEdits && step < kEditSteps; ++step) {
      draw_edit_step(fb, step);
      c->present();
    }
    c->set_mode(console::Mode::kText);
    c->restore();
    _exit(0);
  }
  EXPECT_EQ(write(master, replies.data(), replies.size()), static_cast<ssize_t>(replies.size()));
  std::string out;
  for (;;) {
    pollfd p{master, POLLIN, 0};
    if (poll(&p, 1, 5000) <= 0) {
      break;
    }
    char buf[4096];
    ssize_t n = read(master, buf, sizeof buf);
    if (n <= 0) {
      break;  // the child closed the terminal
    }
    out.append(buf, static_cast<std::size_t>(n));
  }
  waitpid(pid, &status, 0);
  close(master);
  return out;
}

int count(const std::string& hay, const std::string& needle) {
  int n = 0;
  for (std::size_t at = hay.find(needle); at != std::string::npos; at = hay.find(needle, at + 1)) {
    ++n;
  }
  return n;
}

TEST(TerminalConsole, ChoosesGraphicsFromTheTerminalsAnswers) {
  struct Case {
    const char* name;
    std::string replies;
    std::string frame_start;  // what only that method sends
  } cases[] = {
      // 80x24 cells of 8x16 above the status line hold 4:3 as 512x384
      // pixels, 64x24 cells, from column 9
      {"sixel", "\x1b[?62;4;22c", "\x1b[1;9H\x1bPq\"1;1;512;384"},
      {"kitty", "\x1b_Gi=31;OK\x1b\\\x1b[?62;22c",
       "\x1b[1;9H\x1b_Ga=T,f=24,o=z,s=16,v=12,c=64,r=24,"},
      {"silent", "", "\x1b[1;1H\x1b[31;41m\xe2\x96\x80"},
      {"neither", "\x1b[?62;22c", "\x1b[1;1H\x1b[31;41m\xe2\x96\x80"},
  };
  for (const Case& c : cases) {
    int status = -1;
    std::string out =
        run_console(console::GraphicsMethod::kAuto, c.replies, Script::kOneFrame, status);
    ASSERT_TRUE(WIFEXITED(status)) << c.name;
    EXPECT_EQ(WEXITSTATUS(status), 0) << c.name;
    // the kitty query, an edit of a 1x1 image of its own, the attributes
    const std::size_t query = out.find("\x1b_Gi=31,s=1,v=1,a=q,t=d,f=24;AAAA\x1b\\");
    const std::size_t edit = out.find("\x1b_Ga=f,r=1,i=32,s=1,v=1,f=24;AAAA\x1b\\");
    const std::size_t attributes = out.find("\x1b_Ga=d,d=I,i=32,q=2\x1b\\\x1b[c");
    EXPECT_TRUE(query < edit && edit < attributes && attributes != std::string::npos)
        << c.name << ": not the start-up questions";
    EXPECT_EQ(count(out, c.frame_start), 1) << c.name;
    // half blocks the terminal fell back to say on the last line where the
    // picture is sharp
    const bool blocks = std::string(c.name) == "silent" || std::string(c.name) == "neither";
    EXPECT_EQ(count(out, "\x1b[25;1H\x1b[0m\x1b[2Ksharper in xterm -ti vt340"), blocks ? 1 : 0)
        << c.name;
    // the title is saved before the first question and given back after
    // the key modes are
    const std::size_t saved = out.find("\x1b[22;0t\x1b[>1u\x1b[>4;2m");
    EXPECT_TRUE(saved < query) << c.name;
    EXPECT_TRUE(out.find("\x1b[<u\x1b[>4m") < out.rfind("\x1b[23;0t")) << c.name;
    EXPECT_EQ(count(out, "\x1b[23;0t"), 1) << c.name;
  }
}

// tmux and GNU screen show an ESC _ string as the pane's title or the status
// line: inside them only the device attributes are asked, a sixel they
// list is still used, and a kitty answer to no question is not believed.
TEST(TerminalConsole, AMultiplexerIsAskedNoKittyQuestion) {
  struct Case {
    const char* name;
    TerminalEnv env;
    std::string replies;
    std::string frame_start;
  } cases[] = {
      {"TMUX set",
       {"xterm-256color", "/tmp/tmux-0/default,1,0", nullptr},
       "\x1b[?62;4;22c",
       "\x1bPq\"1;1;512;384"},
      {"STY set",
       {"xterm-256color", nullptr, "123.pts-0.host"},
       "\x1b[?62;22c",
       "\x1b[1;1H\x1b[31;41m\xe2\x96\x80"},
      {"TERM screen",
       {"screen.xterm-256color", nullptr, nullptr},
       "\x1b_Gi=31;OK\x1b\\\x1b[?62;22c",
       "\x1b[1;1H\x1b[31;41m\xe2\x96\x80"},
      {"TERM tmux", {"tmux-256color", nullptr, nullptr}, "\x1b[?62;4;22c", "\x1bPq\"1;1;512;384"},
  };
  for (const Case& c : cases) {
    int status = -1;
    std::string out =
        run_console(console::GraphicsMethod::kAuto, c.replies, Script::kOneFrame, status, c.env);
    ASSERT_TRUE(WIFEXITED(status)) << c.name;
    EXPECT_EQ(WEXITSTATUS(status), 0) << c.name;
    EXPECT_EQ(out.find("\x1b_G"), std::string::npos) << c.name << ": a kitty string was sent";
    EXPECT_EQ(count(out, "\x1b[c"), 1) << c.name;
    EXPECT_EQ(count(out, c.frame_start), 1) << c.name;
    EXPECT_EQ(count(out, "\x1b[23;0t"), 1) << c.name;
  }
}

TEST(TerminalConsole, ForcedMethodAsksNothing) {
  int status = -1;
  std::string out = run_console(console::GraphicsMethod::kKitty, "", Script::kOneFrame, status);
  EXPECT_EQ(out.find("\x1b[c"), std::string::npos);
  EXPECT_EQ(count(out, "\x1b_Ga=T,"), 1);
  // leaving graphics mode removes the image
  EXPECT_NE(out.find("\x1b_Ga=d,d=I,i=1,q=2\x1b\\"), std::string::npos);
}

const std::string kKittyReply = "\x1b_Gi=31;OK\x1b\\", kEditReply = "\x1b_Gi=32,r=1;OK\x1b\\",
                  kAttributes = "\x1b[?62;22c";

// A terminal that cannot edit images in place gets one kitty image a tile
// of cells (two cell rows, as wide as the screen where it has less than
// two pixels a cell), and a later frame sends only the tile that changed;
// leaving graphics mode deletes every one of them. One that can gets one
// image and an edit of its pixel.
TEST(TerminalConsole, KittySendsOnlyWhatChanged) {
  {
    int status = -1;
    std::string out = run_console(console::GraphicsMethod::kAuto, kKittyReply + kAttributes,
                                  Script::kOneRowChanged, status);
    EXPECT_EQ(WEXITSTATUS(status), 0);
    EXPECT_EQ(count(out, "\x1b_Ga=T,"), 12 + 1);
    EXPECT_EQ(count(out, "\x1b[5;9H\x1b_Ga=T,f=24,o=z,s=16,v=4,c=64,r=2,i=3,"), 2);
    EXPECT_EQ(count(out, "\x1b_Ga=f,r=1,i=1,"), 0);
    EXPECT_EQ(count(out, "\x1b_Ga=d,d=I,i=12,q=2\x1b\\"), 2);  // leaving, and the undo on exit
  }
  {
    int status = -1;
    std::string out =
        run_console(console::GraphicsMethod::kAuto, kKittyReply + kEditReply + kAttributes,
                    Script::kOneRowChanged, status);
    EXPECT_EQ(WEXITSTATUS(status), 0);
    EXPECT_EQ(count(out, "\x1b[1;9H\x1b_Ga=T,f=24,o=z,s=16,v=48,c=64,r=24,i=1,"), 1);
    EXPECT_EQ(count(out, "\x1b_Ga=T,"), 1);
    EXPECT_EQ(count(out, "\x1b_Ga=f,r=1,i=1,x=3,y=10,s=1,v=1,"), 1);
    EXPECT_EQ(count(out, "\x1b_Ga=d,d=I,i=2,"), 0);
  }
}

// The RGB bytes of the framebuffer of Script::kEdits after its last step.
std::string final_edit_picture() {
  console::Framebuffer fb;
  fb.width = 160;
  fb.height = 48;
  fb.pixels.assign(160 * 48, 4);
  for (int step = 1; step < kEditSteps; ++step) {
    draw_edit_step(fb, step);
  }
  std::string rgb;
  for (std::uint8_t p : fb.pixels) {
    console::Rgb c = console::ega_rgb(p);
    rgb += {static_cast<char>(c.r), static_cast<char>(c.g), static_cast<char>(c.b)};
  }
  return rgb;
}

// Followed through a model of the terminal, the frames of Script::kEdits
// leave the framebuffer's picture. Where images are edited in place there
// is one image: the changes go as edits of it, a change of the whole
// screen as the image again, and leaving graphics frees it. Elsewhere the
// tiles, put together where they were placed, are the picture; each id
// names one tile, so no images pile up.
TEST(TerminalConsole, KittyFramesLeaveTheFramebuffersPicture) {
  const std::string want = final_edit_picture();
  {
    int status = -1;
    std::string out = run_console(console::GraphicsMethod::kKitty, "", Script::kEdits, status);
    EXPECT_EQ(WEXITSTATUS(status), 0);
    std::vector<std::string> actions;
    kitty_model::Terminal terminal;
    for (const kitty_model::Command& c : kitty_model::commands(out)) {
      actions.push_back(c.keys.at("a") + std::to_string(c.key("i")));
      terminal.apply(c);
    }
    // T: the whole image, and again for the whole screen's change; f: an
    // edit (one pixel; the box, the far pixel; a pixel); d: freed on
    // leaving, and in the undo on exit
    EXPECT_EQ(actions, (std::vector<std::string>{"T1", "T1", "f1", "f1", "f1", "f1", "d1", "d1"}));
    EXPECT_TRUE(terminal.errors.empty()) << terminal.errors.front();
    EXPECT_TRUE(terminal.images.empty());
    ASSERT_EQ(terminal.freed.count(1), 1u);
    EXPECT_EQ(terminal.freed[1].width, 160);
    EXPECT_EQ(terminal.freed[1].height, 48);
    EXPECT_TRUE(terminal.freed[1].rgb == want) << "the terminal's picture is not the framebuffer's";
  }
  {
    int status = -1;
    std::string out = run_console(console::GraphicsMethod::kAuto, kKittyReply + kAttributes,
                                  Script::kEdits, status);
    EXPECT_EQ(WEXITSTATUS(status), 0);
    kitty_model::Terminal terminal;
    for (const kitty_model::Command& c : kitty_model::commands(out)) {
      terminal.apply(c);
    }
    EXPECT_TRUE(terminal.errors.empty()) << terminal.errors.front();
    EXPECT_TRUE(terminal.images.empty());
    // 64 x 24 cells from column 9: tiles of 8 x 2 cells, 8 across, 12 down
    ASSERT_EQ(terminal.freed.size(), 96u);
    std::string shown(want.size(), '?');
    for (const auto& [id, tile] : terminal.freed) {
      const int x0 = (tile.col - 9) * 160 / 64, y0 = (tile.row - 1) * 48 / 24;
      EXPECT_EQ(tile.width, (tile.col - 9 + tile.cols) * 160 / 64 - x0) << "tile " << id;
      EXPECT_EQ(tile.height, tile.rows * 2) << "tile " << id;
      for (int y = 0; y < tile.height && y0 + y < 48; ++y) {
        shown.replace((static_cast<std::size_t>(y0 + y) * 160 + x0) * 3,
                      static_cast<std::size_t>(tile.width) * 3, tile.rgb,
                      static_cast<std::size_t>(y) * tile.width * 3,
                      static_cast<std::size_t>(tile.width) * 3);
      }
    }
    EXPECT_TRUE(shown == want) << "the tiles do not make the framebuffer's picture";
  }
}

TEST(TerminalConsole, SendsAFrameOnlyWhenTheFramebufferChanged) {
  int status = -1;
  std::string out =
      run_console(console::GraphicsMethod::kBlocks, "", Script::kUnchangedFrames, status);
  EXPECT_EQ(WEXITSTATUS(status), 0);
  // one frame from the first present (red), one after the change (green);
  // the half blocks fill the rows above the status line
  EXPECT_EQ(count(out, "\x1b[24;1H\x1b[31;41m"), 1);
  EXPECT_EQ(count(out, "\x1b[24;1H\x1b[32;42m"), 1);
  EXPECT_EQ(count(out, "\x1b[25;1H\x1b[3"), 0);
}

}  // namespace
