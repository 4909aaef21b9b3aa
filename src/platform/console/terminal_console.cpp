// The terminal backend. curses draws the text screen (it diffs against what
// the terminal shows, so a redraw of all 2000 cells costs little); keys are
// read as raw bytes and decoded by key_decoder; graphics frames are encoded
// (kitty and half-block ones as the changes since the last) and written
// through a non-blocking descriptor of their own, so a slow terminal delays
// frames, never the program; a frame whose pixels are those last sent is not
// sent again. The last line of the terminal is the status line: under the
// picture, and below the text screen where the terminal is taller.
// Start at start().
#define NCURSES_WIDECHAR 1
#include "platform/console/terminal_console.h"

#include <curses.h>
#include <fcntl.h>
#include <langinfo.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <clocale>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <deque>
#include <string>
#include <vector>

#include "platform/console/cp437.h"
#include "platform/console/frame_changes.h"
#include "platform/console/graphics_encoders.h"
#include "platform/console/key_decoder.h"
#include "platform/console/keys.h"
#include "platform/console/terminal_colours.h"
#include "platform/console/terminal_signals.h"

namespace console {
namespace {

// Frames (and text refreshes from key_waiting) at most this often: ~30 a second.
constexpr long kFrameIntervalMs = 33;
// How long the start-up questions may wait for the terminal's answers.
constexpr long kProbeTimeoutMs = 100;
// key_waiting looks at the keyboard at most this often; a replay calls it
// after every event.
constexpr long kInputCheckMs = 1;

// Ask for modified keys (Ctrl-Enter): kitty keyboard protocol, level 1, and
// xterm's modifyOtherKeys 2. Undone by the reverse sequences.
constexpr char kEnterKeyModes[] = "\x1b[>1u\x1b[>4;2m";
constexpr char kLeaveKeyModes[] = "\x1b[<u\x1b[>4m";
// The kitty graphics query (a 1x1 RGB image, query only); a 1x1 image
// loaded, its frame edited (the one question answered, OK where the
// terminal can change an image in place) and deleted; device attributes,
// the only question where a multiplexer would show the others as a title.
std::string probe_questions(bool ask_kitty) {
  if (!ask_kitty) {
    return "\x1b[c";
  }
  const std::string edit_id = std::to_string(kKittyEditId);
  return "\x1b_Gi=" + std::to_string(kKittyQueryId) + ",s=1,v=1,a=q,t=d,f=24;AAAA\x1b\\" +
         "\x1b_Ga=t,i=" + edit_id + ",s=1,v=1,t=d,f=24,q=2;AAAA\x1b\\" +
         "\x1b_Ga=f,r=1,i=" + edit_id + ",s=1,v=1,f=24;AAAA\x1b\\" + "\x1b_Ga=d,d=I,i=" + edit_id +
         ",q=2\x1b\\\x1b[c";
}

// xterm's title stack: the title (and icon name) as found is pushed at
// start and popped at exit, so nothing the program or a terminal that takes
// a question for a title leaves in it outlasts the program.
constexpr char kSaveTitle[] = "\x1b[22;0t";
constexpr char kRestoreTitle[] = "\x1b[23;0t";

// The line under a picture in half blocks that the terminal chose (not the
// user), the first time in a run of the program.
constexpr char kBlocksHint[] = "sharper in xterm -ti vt340, foot, WezTerm, kitty, mlterm";

bool g_running = false;     // a terminal console exists (there is one terminal)
bool g_hint_given = false;  // the half-block hint has been shown in this run

long now_ms() {
  using namespace std::chrono;
  return static_cast<long>(
      duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count());
}

void write_all(int fd, std::string_view bytes) {
  while (!bytes.empty()) {
    ssize_t w = ::write(fd, bytes.data(), bytes.size());
    if (w < 0 && (errno == EINTR || errno == EAGAIN)) {
      if (errno == EAGAIN) {
        pollfd p{fd, POLLOUT, 0};
        ::poll(&p, 1, 100);
      }
      continue;
    }
    if (w <= 0) {
      return;
    }
    bytes.remove_prefix(static_cast<std::size_t>(w));
  }
}

// Code page 437 needs a UTF-8 terminal; a "C" locale would print '?'.
void use_utf8_locale() {
  std::setlocale(LC_CTYPE, "");
  if (std::strcmp(nl_langinfo(CODESET), "UTF-8") != 0) {
    std::setlocale(LC_CTYPE, "C.UTF-8");
  }
}

class TerminalConsole final : public Console {
 public:
  explicit TerminalConsole(GraphicsMethod requested) : requested_(requested) {}
  ~TerminalConsole() override;

  bool start();
  int read_key() override;
  bool key_waiting() override;
  bool wait_key(long ms) override;
  void set_status(const std::string& text) override;
  void beep() override;
  void set_mode(Mode mode) override;
  void present() override;
  void restore() override;

 private:
  std::string undo_bytes(bool in_handler) const;
  void set_line_modes();
  void init_colours();
  void probe_terminal();
  void update_size();
  void handle_resize();
  void draw_text();
  void draw_too_small();
  void draw_text_status();
  void send_frame();
  void send_kitty(const Framebuffer& fb,
                  const std::string& at_row,
                  int row0,
                  int col0,
                  int cols,
                  int rows);
  std::string kitty_delete_all() const;
  bool picture_changed() const;
  void send_status();
  void flush_out(bool wait);
  void read_input();
  void decode_input();
  void wait_for_input();

  GraphicsMethod requested_;                         // as the user asked
  GraphicsMethod method_ = GraphicsMethod::kBlocks;  // as the terminal allows
  bool kitty_edits_ = false;                         // kitty images can be edited in place
  SCREEN* screen_ = nullptr;                         // curses on stdin/stdout
  termios original_{};                               // line settings as found
  bool started_ = false;                             // the terminal is ours
  bool restored_ = false;                            // given back already
  int colours_ = 8;                                  // 8 or 16 text colours
  Mode mode_ = Mode::kText;                          // which screen is shown
  int rows_ = 25, cols_ = 80;                        // terminal size in cells
  int xpixel_ = 0, ypixel_ = 0;                      // and in pixels (0: unknown)

  int gfx_fd_ = STDOUT_FILENO;          // non-blocking descriptor for frames
  std::string out_;                     // frame bytes not yet written
  std::size_t out_pos_ = 0;             // how much of out_ is written
  bool frame_shown_ = false;            // the terminal shows framebuffer frame_version_
  std::uint64_t frame_version_ = 0;     // the framebuffer version last sent
  int kitty_ids_ = 0;                   // kitty images 1..kitty_ids_ of ours are in the terminal
  long last_frame_ms_ = 0;              // when the last frame or text refresh went out
  std::vector<std::uint8_t> sent_;      // the pixels of the frame last sent
  std::vector<TextLabel> sent_labels_;  // and its texts (half blocks write them)
  std::vector<BlockCell> sent_cells_;   // the half-block cells the terminal shows

  std::string status_;         // the status line as the program set it
  bool status_shown_ = false;  // the terminal shows status_ (and the hint)
  bool hint_ = false;          // this graphics screen shows the half-block hint

  std::string in_;             // bytes read, not yet decoded
  long last_byte_ms_ = 0;      // when the last byte arrived
  long last_input_check_ = 0;  // when key_waiting last read the keyboard
  std::deque<int> keys_;       // decoded keys not yet read
};

TerminalConsole::~TerminalConsole() {
  restore();
  if (screen_ != nullptr) {
    delscreen(screen_);
  }
  if (gfx_fd_ != STDOUT_FILENO) {
    ::close(gfx_fd_);
  }
  g_running = false;
}

// What leaves our modes: ESC \ ends a sixel or kitty string cut short, then
// the key modes, our image, colours and a visible cursor; in a handler also
// the terminal's own "leave full-screen mode" string, which endwin sends
// otherwise.
std::string TerminalConsole::undo_bytes(bool in_handler) const {
  std::string undo = "\x1b\\";
  undo += kLeaveKeyModes;
  undo += kitty_delete_all();
  undo += "\x1b[0m\x1b[?25h";
  undo += kRestoreTitle;
  if (in_handler) {
    const char* rmcup = tigetstr(const_cast<char*>("rmcup"));
    if (rmcup != nullptr && rmcup != reinterpret_cast<char*>(-1)) {
      undo += rmcup;
    }
  }
  return undo;
}

// curses' raw mode, but Ctrl-C still interrupts (and Ctrl-\ quits), and the
// suspend key is off: a stopped program would leave the key modes on.
void TerminalConsole::set_line_modes() {
  raw();
  noecho();
  nonl();
  keypad(stdscr, FALSE);
  termios t{};
  if (tcgetattr(STDIN_FILENO, &t) == 0) {
    t.c_lflag |= ISIG;
    t.c_cc[VSUSP] = _POSIX_VDISABLE;
    tcsetattr(STDIN_FILENO, TCSANOW, &t);
    def_prog_mode();
  }
}

// One pair per attribute (cell_colours numbers them); pair 0, the default,
// becomes black on black so that it too fits the table.
void TerminalConsole::init_colours() {
  if (!has_colors()) {
    return;
  }
  start_color();
  colours_ = COLORS >= 16 && COLOR_PAIRS >= 128 ? 16 : 8;
  assume_default_colors(COLOR_BLACK, COLOR_BLACK);
  for (int attr = 0; attr < 0x80; ++attr) {
    CellColours c = cell_colours(static_cast<std::uint8_t>(attr), colours_);
    if (c.pair != 0 && c.pair < COLOR_PAIRS) {
      init_pair(static_cast<short>(c.pair), static_cast<short>(c.fg), static_cast<short>(c.bg));
    }
  }
}

// Asks which graphics the terminal draws; the device attributes come last,
// so their answer ends the wait. Keys typed meanwhile are kept.
void TerminalConsole::probe_terminal() {
  const char* term = std::getenv("TERM");
  if (requested_ != GraphicsMethod::kAuto || (term != nullptr && std::strcmp(term, "linux") == 0)) {
    method_ = requested_ == GraphicsMethod::kAuto ? GraphicsMethod::kBlocks : requested_;
    kitty_edits_ = true;  // who asks for kitty knows the terminal has all of it
    return;
  }
  const bool ask_kitty = !inside_multiplexer(term, std::getenv("TMUX"), std::getenv("STY"));
  write_all(STDOUT_FILENO, probe_questions(ask_kitty));
  TerminalReplies replies;
  long start = now_ms();
  while (!replies.da1) {
    long left = kProbeTimeoutMs - (now_ms() - start);
    pollfd p{STDIN_FILENO, POLLIN, 0};
    if (left <= 0 || ::poll(&p, 1, static_cast<int>(left)) <= 0) {
      break;
    }
    char buf[512];
    ssize_t n = ::read(STDIN_FILENO, buf, sizeof buf);
    if (n <= 0) {
      break;
    }
    in_.append(buf, static_cast<std::size_t>(n));
    take_replies(in_, replies);
  }
  if (!ask_kitty) {
    replies.kitty = replies.kitty_edits = false;  // an answer to no question of ours
  }
  method_ = choose_graphics(requested_, replies);
  kitty_edits_ = replies.kitty_edits;
  last_byte_ms_ = now_ms();
}

bool TerminalConsole::start() {
  if (isatty(STDIN_FILENO) == 0 || isatty(STDOUT_FILENO) == 0) {
    std::fprintf(stderr, "quorin: the interactive program needs a terminal (or --script FILE)\n");
    return false;
  }
  use_utf8_locale();
  if (tcgetattr(STDIN_FILENO, &original_) != 0 ||
      !terminal_signals::arm(STDIN_FILENO, STDOUT_FILENO, original_, "")) {
    std::fprintf(stderr, "quorin: cannot set up the terminal: %s\n", std::strerror(errno));
    return false;
  }
  // The handlers are in before curses starts, so curses leaves SIGWINCH to us.
  screen_ = newterm(nullptr, stdout, stdin);
  const char* cup = screen_ != nullptr ? tigetstr(const_cast<char*>("cup")) : nullptr;
  if (cup == nullptr || cup == reinterpret_cast<char*>(-1)) {
    // Unknown, or one that cannot place the cursor ("dumb"): no screen to draw.
    if (screen_ != nullptr) {
      endwin();
    }
    terminal_signals::disarm();
    tcsetattr(STDIN_FILENO, TCSANOW, &original_);
    const char* term = std::getenv("TERM");
    std::fprintf(stderr, "quorin: cannot use the terminal type \"%s\"\n", term ? term : "");
    return false;
  }
  set_term(screen_);
  started_ = true;
  set_line_modes();
  init_colours();
  curs_set(0);
  refresh();  // curses is in full-screen mode now: the key modes belong to this screen
  write_all(STDOUT_FILENO, std::string(kSaveTitle) + kEnterKeyModes);
  terminal_signals::set_undo(undo_bytes(true));
  if (const char* tty = ttyname(STDOUT_FILENO)) {
    int fd = ::open(tty, O_WRONLY | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
    if (fd >= 0) {
      gfx_fd_ = fd;
    }
  }
  probe_terminal();
  update_size();
  return true;
}

void TerminalConsole::update_size() {
  winsize ws{};
  if (ioctl(STDOUT_FILENO, TIOCGWINSZ, &ws) == 0 && ws.ws_row > 0 && ws.ws_col > 0) {
    if (ws.ws_row != LINES || ws.ws_col != COLS) {
      resizeterm(ws.ws_row, ws.ws_col);
    }
    xpixel_ = ws.ws_xpixel;
    ypixel_ = ws.ws_ypixel;
  }
  rows_ = LINES;
  cols_ = COLS;
}

void TerminalConsole::handle_resize() {
  if (!terminal_signals::take_resize()) {
    return;
  }
  update_size();
  frame_shown_ = false;
  if (mode_ == Mode::kText) {
    clearok(curscr, TRUE);
    draw_text();
  } else {
    flush_out(true);
    write_all(gfx_fd_, "\x1b[2J");
    status_shown_ = false;
    send_frame();
  }
}

// White on black: pair 0, the default, is black on black.
void TerminalConsole::draw_too_small() {
  CellColours white = cell_colours(0x0F, colours_);
  attr_set(white.bold ? A_BOLD : A_NORMAL, static_cast<short>(white.pair), nullptr);
  erase();
  char size[64];
  std::snprintf(size, sizeof size, "(it is %dx%d now)", cols_, rows_);
  mvaddnstr(0, 0, "Please make the terminal at least 80x25.", cols_);
  if (rows_ > 1) {
    mvaddnstr(1, 0, size, cols_);
  }
  attr_set(A_NORMAL, 0, nullptr);
  curs_set(0);
  refresh();
}

// The text screen at the top-left corner, cell by cell; curses sends only
// what changed since the last refresh.
void TerminalConsole::draw_text() {
  last_frame_ms_ = now_ms();
  if (rows_ < TextScreen::kRows || cols_ < TextScreen::kCols) {
    draw_too_small();
    return;
  }
  const TextScreen* screen = text_screen();
  if (screen == nullptr) {
    erase();
    refresh();
    return;
  }
  for (int r = 0; r < TextScreen::kRows; ++r) {
    for (int c = 0; c < TextScreen::kCols; ++c) {
      const Cell& cell = screen->at(r, c);
      CellColours colour = cell_colours(cell.attr, colours_);
      wchar_t text[2] = {static_cast<wchar_t>(cp437_to_unicode(cell.ch)), 0};
      cchar_t cc;
      attr_t attrs = colour.bold ? A_BOLD : A_NORMAL;
      if (!has_colors() && (cell.attr & 0x70) != 0) {
        attrs |= A_REVERSE;
      }
      setcchar(&cc, text, attrs, static_cast<short>(colour.pair), nullptr);
      // The bottom-right cell reports an error (the cursor cannot move on)
      // but is drawn all the same.
      mvadd_wch(r, c, &cc);
    }
  }
  draw_text_status();
  if (screen->cursor_shown) {
    curs_set(1);
    move(screen->cursor_row, screen->cursor_col);
  } else {
    curs_set(0);
  }
  refresh();
}

// Below the text screen, where the terminal has a line below it, the status
// (what a command wrote, what is missing); the 25 rows stay as they are.
void TerminalConsole::draw_text_status() {
  if (rows_ <= TextScreen::kRows) {
    return;
  }
  attr_set(A_NORMAL, static_cast<short>(cell_colours(0x07, colours_).pair), nullptr);
  move(rows_ - 1, 0);
  clrtoeol();
  mvaddnstr(rows_ - 1, 0, status_.c_str(), std::max(0, cols_ - 1));
  attr_set(A_NORMAL, 0, nullptr);
}

// Whether the framebuffer differs from the frame last sent: drawing may
// leave the pixels as they were (a label redrawn with the same text).
bool TerminalConsole::picture_changed() const {
  const Framebuffer* fb = framebuffer();
  if (fb == nullptr || !frame_shown_) {
    return true;
  }
  return fb->version != frame_version_ &&
         (fb->pixels != sent_ ||
          (method_ == GraphicsMethod::kBlocks && fb->labels != sent_labels_));
}

// The picture keeps 4:3 in the cells above the status line, centred; half
// blocks fill them. Cell sizes come from the terminal, else 8x16 is assumed.
void TerminalConsole::send_frame() {
  last_frame_ms_ = now_ms();
  const Framebuffer* fb = framebuffer();
  const int area_rows = std::max(1, rows_ - 1);
  const int cell_w = xpixel_ > 0 ? std::max(1, xpixel_ / cols_) : 8;
  const int cell_h = ypixel_ > 0 ? std::max(1, ypixel_ / rows_) : 16;
  int width = cols_ * cell_w, height = area_rows * cell_h;
  if (width * 3 > height * 4) {
    width = height * 4 / 3;
  } else {
    height = width * 3 / 4;
  }
  const int pic_cols = std::clamp((width + cell_w / 2) / cell_w, 1, cols_);
  const int pic_rows = std::clamp((height + cell_h / 2) / cell_h, 1, area_rows);
  const int row0 = (area_rows - pic_rows) / 2, col0 = (cols_ - pic_cols) / 2;
  std::string at = "\x1b[" + std::to_string(row0 + 1) + ";" + std::to_string(col0 + 1) + "H";
  if (fb == nullptr) {
    out_ += "\x1b[H\x1b[2J";
    status_shown_ = false;
  } else if (method_ == GraphicsMethod::kKitty) {
    send_kitty(*fb, at, row0, col0, pic_cols, pic_rows);
  } else if (method_ == GraphicsMethod::kSixel) {
    // A sixel reaching the bottom line would scroll the screen.
    out_ += at + encode_sixel(*fb, width, height);
  } else {
    // only the cells that changed since the last frame
    std::vector<BlockCell> cells = half_block_cells(*fb, cols_, area_rows);
    out_ += encode_half_block_changes(frame_shown_ ? sent_cells_ : std::vector<BlockCell>{}, cells,
                                      cols_, area_rows);
    sent_cells_ = std::move(cells);
  }
  frame_shown_ = true;
  frame_version_ = fb != nullptr ? fb->version : 0;
  if (fb != nullptr) {
    sent_ = fb->pixels;
    sent_labels_ = fb->labels;
    // The first picture of the run in half blocks the terminal chose.
    if (!g_hint_given && requested_ == GraphicsMethod::kAuto &&
        method_ == GraphicsMethod::kBlocks) {
      g_hint_given = hint_ = true;
      status_shown_ = false;
    }
  }
  send_status();
  flush_out(false);
}

// Where the terminal edits images in place, one image for the screen: a
// frame writes only the boxes of pixels that changed into it (a replay's
// event moves the end of a bar and a counter), or the whole image anew when
// they cover half the screen. Elsewhere the screen is tiles of cells, one
// image each, and a frame sends the tiles whose pixels changed. The first
// frame, and the first after a resize, sends everything.
void TerminalConsole::send_kitty(const Framebuffer& fb,
                                 const std::string& at,
                                 int row0,
                                 int col0,
                                 int cols,
                                 int rows) {
  bool all = !frame_shown_ || sent_.size() != fb.pixels.size();
  if (kitty_edits_ && !all) {
    std::vector<PixelBox> boxes = changed_boxes(sent_, fb.pixels, fb.width, fb.height);
    long area = 0;
    for (const PixelBox& box : boxes) {
      area += static_cast<long>(box.width) * box.height;
    }
    if (2 * area < static_cast<long>(fb.pixels.size())) {
      for (const PixelBox& box : boxes) {
        out_ += encode_kitty_edit(fb, box);
      }
      return;
    }
    all = true;
  }
  // Tiles of 8 x 2 cells where the screen has two pixels or more a cell:
  // the end of a bar and its neighbour's fall in one.
  const int tile_cols = fb.width >= 2 * cols && !kitty_edits_ ? 8 : cols;
  const int tile_rows = fb.height >= 2 * rows && !kitty_edits_ ? 2 : rows;
  const int across = (cols + tile_cols - 1) / tile_cols;
  const int tiles = across * ((rows + tile_rows - 1) / tile_rows);
  if (all) {
    for (int id = kKittyImageId + tiles; id < kKittyImageId + kitty_ids_; ++id) {
      out_ += kitty_delete(id);
    }
  }
  for (int k = 0; k < tiles; ++k) {
    const int c0 = k % across * tile_cols, c1 = std::min(c0 + tile_cols, cols);
    const int r0 = k / across * tile_rows, r1 = std::min(r0 + tile_rows, rows);
    const int x0 = c0 * fb.width / cols, x1 = c1 * fb.width / cols;
    const int y0 = r0 * fb.height / rows, y1 = r1 * fb.height / rows;
    bool same = !all;
    for (int y = y0; y < y1 && same; ++y) {
      const auto from = static_cast<std::ptrdiff_t>(y) * fb.width;
      same = std::equal(fb.pixels.begin() + from + x0, fb.pixels.begin() + from + x1,
                        sent_.begin() + from + x0);
    }
    if (same) {
      continue;
    }
    out_ += tiles == 1 ? at
                       : "\x1b[" + std::to_string(row0 + r0 + 1) + ";" +
                             std::to_string(col0 + c0 + 1) + "H";
    out_ += encode_kitty_part(fb, {x0, y0, x1 - x0, y1 - y0}, c1 - c0, r1 - r0, kKittyImageId + k);
  }
  if (kitty_ids_ != tiles) {
    kitty_ids_ = all ? tiles : std::max(kitty_ids_, tiles);
    terminal_signals::set_undo(undo_bytes(true));
  }
}

std::string TerminalConsole::kitty_delete_all() const {
  std::string out;
  for (int id = kKittyImageId; id < kKittyImageId + kitty_ids_; ++id) {
    out += kitty_delete(id);
  }
  return out;
}

// The last line: the program's status, then the hint. It stops one cell
// short of the corner, where a character would scroll the screen.
void TerminalConsole::send_status() {
  if (status_shown_ || mode_ != Mode::kGraphics) {
    return;
  }
  std::string line = status_;
  if (hint_) {
    line += (line.empty() ? "" : "   ") + std::string(kBlocksHint);
  }
  line.resize(std::min<std::size_t>(line.size(), static_cast<std::size_t>(std::max(0, cols_ - 1))));
  out_ += "\x1b[" + std::to_string(rows_) + ";1H\x1b[0m\x1b[2K" + line;
  status_shown_ = true;
}

void TerminalConsole::set_status(const std::string& text) {
  if (text != status_) {
    status_ = text;
    status_shown_ = false;
    if (mode_ == Mode::kText) {
      last_frame_ms_ = 0;  // the next poll or key shows it
    }
  }
}

// Writes queued frame bytes; without wait only what the terminal takes now.
void TerminalConsole::flush_out(bool wait) {
  while (out_pos_ < out_.size()) {
    ssize_t w = ::write(gfx_fd_, out_.data() + out_pos_, out_.size() - out_pos_);
    if (w > 0) {
      out_pos_ += static_cast<std::size_t>(w);
      continue;
    }
    if (w < 0 && errno == EINTR) {
      continue;
    }
    if (w < 0 && errno == EAGAIN && wait) {
      pollfd p{gfx_fd_, POLLOUT, 0};
      ::poll(&p, 1, 100);
      continue;
    }
    if (w < 0 && errno == EAGAIN) {
      return;
    }
    break;  // the terminal is gone: nothing more to show
  }
  out_.clear();
  out_pos_ = 0;
}

void TerminalConsole::read_input() {
  for (;;) {
    pollfd p{STDIN_FILENO, POLLIN, 0};
    if (::poll(&p, 1, 0) <= 0) {
      return;
    }
    char buf[4096];
    ssize_t n = ::read(STDIN_FILENO, buf, sizeof buf);
    if (n < 0 && (errno == EINTR || errno == EAGAIN)) {
      return;
    }
    if (n <= 0) {
      die(3);  // the terminal went away: no key will ever come
    }
    in_.append(buf, static_cast<std::size_t>(n));
    last_byte_ms_ = now_ms();
  }
}

void TerminalConsole::decode_input() {
  while (!in_.empty()) {
    KeyParse p = parse_key(in_, static_cast<int>(now_ms() - last_byte_ms_));
    if (p.kind == KeyParse::Kind::kNeedMore) {
      return;
    }
    in_.erase(0, p.used);
    if (p.kind != KeyParse::Kind::kKey) {
      continue;
    }
    if (p.key == keys::ctrl('c')) {
      // Sent as a key by terminals in the kitty or modifyOtherKeys modes;
      // it interrupts the program as the plain byte does.
      std::raise(SIGINT);
    }
    keys_.push_back(p.key);
  }
}

// Sleeps until a byte arrives, the window changes size, frame bytes can go
// out, or an incomplete escape sequence times out.
void TerminalConsole::wait_for_input() {
  pollfd fds[3] = {
      {STDIN_FILENO, POLLIN, 0}, {terminal_signals::resize_fd(), POLLIN, 0}, {gfx_fd_, POLLOUT, 0}};
  int count = out_pos_ < out_.size() ? 3 : 2;
  int timeout = -1;
  if (!in_.empty()) {
    long idle = now_ms() - last_byte_ms_;
    timeout = static_cast<int>(std::max(1L, kEscTimeoutMs - idle));
  }
  ::poll(fds, static_cast<nfds_t>(count), timeout);
  handle_resize();
  if (count == 3 && (fds[2].revents & POLLOUT) != 0) {
    flush_out(false);
  }
}

int TerminalConsole::read_key() {
  present();
  for (;;) {
    read_input();
    decode_input();
    if (!keys_.empty()) {
      int k = keys_.front();
      keys_.pop_front();
      return k;
    }
    wait_for_input();
  }
}

bool TerminalConsole::key_waiting() {
  long now = now_ms();
  handle_resize();
  if (now - last_input_check_ >= kInputCheckMs || !in_.empty()) {
    last_input_check_ = now;
    read_input();
    decode_input();
  }
  if (now - last_frame_ms_ >= kFrameIntervalMs) {
    if (mode_ == Mode::kText) {
      draw_text();
    } else {
      flush_out(false);
      if (out_pos_ >= out_.size()) {
        if (picture_changed()) {
          send_frame();
        } else {
          send_status();
          flush_out(false);
        }
      }
    }
  }
  return !keys_.empty();
}

// Polls in steps no longer than a frame's interval, so the picture moves
// on while a paced replay waits.
bool TerminalConsole::wait_key(long ms) {
  const long until = now_ms() + ms;
  for (;;) {
    if (key_waiting()) {
      return true;
    }
    long left = until - now_ms();
    if (left <= 0) {
      return false;
    }
    pollfd fds[3] = {{STDIN_FILENO, POLLIN, 0},
                     {terminal_signals::resize_fd(), POLLIN, 0},
                     {gfx_fd_, POLLOUT, 0}};
    int count = out_pos_ < out_.size() ? 3 : 2;
    ::poll(fds, static_cast<nfds_t>(count), static_cast<int>(std::min(left, kFrameIntervalMs)));
  }
}

void TerminalConsole::beep() {
  if (mode_ == Mode::kText) {
    ::beep();
  } else {
    out_ += '\a';
    flush_out(false);
  }
}

void TerminalConsole::set_mode(Mode mode) {
  if (mode == mode_) {
    return;
  }
  if (mode == Mode::kGraphics) {
    clear();  // curses clears the terminal, and knows that it did
    curs_set(0);
    refresh();
    mode_ = Mode::kGraphics;
    status_.clear();  // a status belongs to the screen it was set for
    frame_shown_ = false;
    status_shown_ = false;
    hint_ = false;
    last_frame_ms_ = 0;
    return;
  }
  flush_out(true);
  write_all(gfx_fd_, kitty_delete_all());
  write_all(gfx_fd_, "\x1b[0m\x1b[H\x1b[2J");
  mode_ = Mode::kText;
  status_.clear();        // a status belongs to the screen it was set for
  clearok(curscr, TRUE);  // the terminal shows our frames; curses repaints all
  draw_text();
}

void TerminalConsole::present() {
  handle_resize();
  if (mode_ == Mode::kText) {
    draw_text();
    return;
  }
  flush_out(true);
  if (picture_changed()) {
    send_frame();
  } else {
    send_status();
  }
  flush_out(true);
}

void TerminalConsole::restore() {
  if (!started_ || restored_) {
    return;
  }
  restored_ = true;
  write_all(STDOUT_FILENO, undo_bytes(false));
  endwin();
  tcsetattr(STDIN_FILENO, TCSAFLUSH, &original_);
  terminal_signals::disarm();
}

}  // namespace

std::unique_ptr<Console> make_terminal_console(GraphicsMethod graphics) {
  if (g_running) {
    std::fprintf(stderr, "quorin: the terminal is in use already\n");
    return nullptr;
  }
  auto console = std::make_unique<TerminalConsole>(graphics);
  g_running = true;
  if (!console->start()) {
    return nullptr;
  }
  return console;
}

std::string terminal_library_version() {
  return curses_version();
}

}  // namespace console
