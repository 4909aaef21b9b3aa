// The pure parts of the terminal backend's output: attribute colours, the
// start-up replies, and the three frame encoders on tiny framebuffers whose
// bytes are worked out by hand.
#include <gtest/gtest.h>
#include <sixel.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include "kitty_model.h"
#include "platform/console/frame_changes.h"
#include "platform/console/graphics_encoders.h"
#include "platform/console/terminal_colours.h"
#include "platform/console/terminal_replies.h"

namespace {

console::Framebuffer tiny(int width, int height, std::vector<std::uint8_t> pixels) {
  console::Framebuffer fb;
  fb.width = width;
  fb.height = height;
  fb.pixels = std::move(pixels);
  return fb;
}

TEST(TerminalColours, MapsPcColoursToTerminalColours) {
  // PC: black blue green cyan red magenta brown grey, then the bright ones;
  // terminals: black red green yellow blue magenta cyan white
  const int expected[16] = {0, 4, 2, 6, 1, 5, 3, 7, 8, 12, 10, 14, 9, 13, 11, 15};
  for (int pc = 0; pc < 16; ++pc) {
    EXPECT_EQ(console::ansi_from_pc(pc), expected[pc]) << "PC colour " << pc;
  }
}

TEST(TerminalColours, SplitsAttributesIntoPairs) {
  struct Case {
    std::uint8_t attr;
    int colours;
    console::CellColours want;
  } cases[] = {
      {0x1E, 16, {11, 4, false, 4 * 16 + 11}},  // yellow on blue
      {0x0B, 16, {14, 0, false, 14}},           // light cyan on black
      {0x9F, 16, {15, 4, false, 4 * 16 + 15}},  // the blink bit is ignored
      {0x0B, 8, {6, 0, true, 6}},               // bright by bold on 8 colours
      {0x70, 8, {0, 7, false, 7 * 8}},          // black on light grey
      {0x00, 16, {0, 0, false, 0}},             // pair 0: black on black
  };
  for (const Case& c : cases) {
    console::CellColours got = console::cell_colours(c.attr, c.colours);
    EXPECT_EQ(got.fg, c.want.fg) << std::hex << int(c.attr) << " " << c.colours;
    EXPECT_EQ(got.bg, c.want.bg) << std::hex << int(c.attr) << " " << c.colours;
    EXPECT_EQ(got.bold, c.want.bold) << std::hex << int(c.attr) << " " << c.colours;
    EXPECT_EQ(got.pair, c.want.pair) << std::hex << int(c.attr) << " " << c.colours;
  }
}

TEST(TerminalReplies, FindsRepliesAmongTypedKeys) {
  console::TerminalReplies r;
  std::string in = "a\x1b_Gi=31;OK\x1b\\b\x1b[?62;4;22cc";
  console::take_replies(in, r);
  EXPECT_EQ(in, "abc");
  EXPECT_TRUE(r.da1);
  EXPECT_TRUE(r.sixel);
  EXPECT_TRUE(r.kitty);
  EXPECT_EQ(console::choose_graphics(console::GraphicsMethod::kAuto, r),
            console::GraphicsMethod::kKitty);
  EXPECT_EQ(console::choose_graphics(console::GraphicsMethod::kBlocks, r),
            console::GraphicsMethod::kBlocks);
}

TEST(TerminalReplies, TellsWhetherKittyImagesCanBeEdited) {
  struct Case {
    std::string in;
    bool edits;
    std::string rest;
  } cases[] = {
      {"\x1b_Gi=32;OK\x1b\\", true, ""},
      {"x\x1b_Gi=32,r=1;OK\x1b\\y", true, "xy"},
      {"\x1b_Gi=32,r=1;ENOENT:no such frame\x1b\\", false, ""},
      {"\x1b_Gi=33;OK\x1b\\", false, "\x1b_Gi=33;OK\x1b\\"},  // not ours: left
      {"\x1b_Gi=32;O", false, "\x1b_Gi=32;O"},                  // half: waits
  };
  for (const Case& c : cases) {
    console::TerminalReplies r;
    std::string in = c.in;
    console::take_replies(in, r);
    EXPECT_EQ(r.kitty_edits, c.edits) << c.in;
    EXPECT_FALSE(r.kitty) << c.in;
    EXPECT_EQ(in, c.rest) << c.in;
  }
}

TEST(TerminalReplies, TellsWhatTheTerminalLacks) {
  // attribute 44 is not 4; a kitty error is no support; a half reply waits
  console::TerminalReplies r;
  std::string in = "\x1b_Gi=31;ENOTSUPPORTED:no\x1b\\\x1b[?64;44c\x1b[?6";
  console::take_replies(in, r);
  EXPECT_EQ(in, "\x1b[?6");
  EXPECT_TRUE(r.da1);
  EXPECT_FALSE(r.sixel);
  EXPECT_FALSE(r.kitty);
  EXPECT_EQ(console::choose_graphics(console::GraphicsMethod::kAuto, r),
            console::GraphicsMethod::kBlocks);
  r.sixel = true;
  EXPECT_EQ(console::choose_graphics(console::GraphicsMethod::kAuto, r),
            console::GraphicsMethod::kSixel);
  EXPECT_EQ(console::parse_graphics_method("kitty"), console::GraphicsMethod::kKitty);
  EXPECT_EQ(console::parse_graphics_method("sixel"), console::GraphicsMethod::kSixel);
  EXPECT_EQ(console::parse_graphics_method("blocks"), console::GraphicsMethod::kBlocks);
  EXPECT_FALSE(console::parse_graphics_method("ascii").has_value());
}

TEST(GraphicsEncoders, SixelPaintsEachColourOfABand) {
  // blue green / blue black: one band; black paints (1,1) = bit 1 'A', blue
  // column 0 bits 0-1 'B', green (1,0) = bit 0 '@'
  console::Framebuffer fb = tiny(2, 2, {1, 2, 1, 0});
  EXPECT_EQ(console::encode_sixel(fb, 2, 2),
            "\x1bPq\"1;1;2;2#0;2;0;0;0#1;2;0;0;67#2;2;0;67;0#0?A$#1B$#2?@\x1b\\");
}

TEST(GraphicsEncoders, SixelScalesAndCompressesRuns) {
  // one red pixel scaled to 8 x 7: a run of eight full columns, then a second
  // band holding the seventh row
  console::Framebuffer fb = tiny(1, 1, {4});
  EXPECT_EQ(console::encode_sixel(fb, 8, 7), "\x1bPq\"1;1;8;7#4;2;67;0;0#4!8~-#4!8@\x1b\\");
  // halved, a one-pixel light red line on row 1 of 4 stays in the top row
  std::vector<std::uint8_t> px(16, 0);
  px[4] = px[5] = px[6] = px[7] = 12;
  EXPECT_EQ(console::encode_sixel(tiny(4, 4, px), 2, 2),
            "\x1bPq\"1;1;2;2#0;2;0;0;0#12;2;100;33;33#0AA$#12@@\x1b\\");
}

// A sixel decoder of its own reads back every pixel, across band edges and
// at twice the size, in the EGA colours.
TEST(GraphicsEncoders, SixelDecodesBackToTheFramebuffer) {
  std::vector<std::uint8_t> px(37 * 20);
  for (std::size_t i = 0; i < px.size(); ++i) {
    px[i] = static_cast<std::uint8_t>((i * 7 + i / 37) % 16);
  }
  console::Framebuffer fb = tiny(37, 20, px);
  for (int scale : {1, 2}) {
    std::string out = console::encode_sixel(fb, 37 * scale, 20 * scale);
    std::string sixel = out;
    unsigned char* pixels = nullptr;
    unsigned char* palette = nullptr;
    int width = 0, height = 0, ncolors = 0;
    ASSERT_TRUE(SIXEL_SUCCEEDED(sixel_decode_raw(reinterpret_cast<unsigned char*>(sixel.data()),
                                                 static_cast<int>(sixel.size()), &pixels, &width,
                                                 &height, &palette, &ncolors, nullptr)));
    EXPECT_EQ(width, 37 * scale);
    EXPECT_EQ(height, 20 * scale);
    int wrong = 0;
    for (int y = 0; y < height && y < 20 * scale; ++y) {
      for (int x = 0; x < width && x < 37 * scale; ++x) {
        const unsigned char* rgb = palette + 3 * pixels[y * width + x];
        console::Rgb want = console::ega_rgb(px[(y / scale) * 37 + x / scale]);
        // percentages lose a little: 67% is 171 for 170
        if (std::abs(rgb[0] - want.r) > 3 || std::abs(rgb[1] - want.g) > 3 ||
            std::abs(rgb[2] - want.b) > 3) {
          ++wrong;
        }
      }
    }
    EXPECT_EQ(wrong, 0) << "scale " << scale;
    std::free(pixels);
    std::free(palette);
  }
}

// The chunks of a kitty image: what follows ESC _ G up to ESC \.
std::vector<std::string> kitty_chunks(const std::string& out) {
  std::vector<std::string> chunks;
  for (std::size_t at = out.find("\x1b_G"); at != std::string::npos;
       at = out.find("\x1b_G", at + 1)) {
    std::size_t end = out.find("\x1b\\", at);
    if (end == std::string::npos) {
      break;
    }
    chunks.push_back(out.substr(at + 3, end - at - 3));
  }
  return chunks;
}

// The RGB bytes of the one kitty command in out, as the terminal reads them.
std::string kitty_rgb(const std::string& out) {
  std::vector<kitty_model::Command> list = kitty_model::commands(out);
  if (list.size() != 1 || !list[0].inflated) {
    return "not one command of zlib data";
  }
  return list[0].rgb;
}

TEST(GraphicsEncoders, KittySendsZlibPackedRgb) {
  // black white / light blue red = 00 00 00 FF FF FF 55 55 FF AA 00 00
  console::Framebuffer fb = tiny(2, 2, {0, 15, 9, 4});
  std::string out = console::encode_kitty_part(fb, {0, 0, fb.width, fb.height}, 80, 25);
  std::vector<std::string> chunks = kitty_chunks(out);
  ASSERT_EQ(chunks.size(), 1u);
  EXPECT_EQ(chunks[0].rfind("a=T,f=24,o=z,s=2,v=2,c=80,r=25,i=1,p=1,q=2,C=1;", 0), 0u)
      << chunks[0];
  EXPECT_EQ(kitty_rgb(out), std::string("\x00\x00\x00\xff\xff\xff\x55\x55\xff\xaa\x00\x00", 12));
  EXPECT_EQ(console::kitty_delete(), "\x1b_Ga=d,d=I,i=1,q=2\x1b\\");
}

TEST(GraphicsEncoders, KittySplitsLargeImagesIntoChunks) {
  // 640 x 480 of noise does not pack below a few chunks of 4096
  std::vector<std::uint8_t> px(640 * 480);
  std::uint32_t seed = 1;
  for (std::uint8_t& p : px) {
    seed = seed * 1103515245 + 12345;
    p = static_cast<std::uint8_t>((seed >> 16) & 15);
  }
  console::Framebuffer fb = tiny(640, 480, px);
  const std::string out = console::encode_kitty_part(fb, {0, 0, fb.width, fb.height}, 80, 25);
  std::vector<std::string> chunks = kitty_chunks(out);
  ASSERT_GT(chunks.size(), 2u);
  std::size_t head = chunks[0].find(';') + 1;
  EXPECT_EQ(chunks[0].substr(head - 4, 4), "m=1;");
  EXPECT_EQ(chunks[0].size() - head, 4096u);
  for (std::size_t i = 1; i < chunks.size(); ++i) {
    EXPECT_EQ(chunks[i].substr(0, 4), i + 1 < chunks.size() ? "m=1;" : "m=0;") << i;
    EXPECT_LE(chunks[i].size(), 4u + 4096u) << i;
  }
  std::string rgb = kitty_rgb(out);
  ASSERT_EQ(rgb.size(), 640u * 480 * 3);
  int wrong = 0;
  for (std::size_t i = 0; i < px.size(); ++i) {
    console::Rgb want = console::ega_rgb(px[i]);
    wrong += static_cast<std::uint8_t>(rgb[3 * i]) != want.r ||
             static_cast<std::uint8_t>(rgb[3 * i + 1]) != want.g ||
             static_cast<std::uint8_t>(rgb[3 * i + 2]) != want.b;
  }
  EXPECT_EQ(wrong, 0);
}

// A frame edit carries the box's pixels, and only those, to its offset.
TEST(GraphicsEncoders, KittyEditWritesTheBoxAtItsOffset) {
  std::vector<std::uint8_t> px(6 * 4, 0);
  px[1 * 6 + 2] = 15;
  px[2 * 6 + 3] = 4;
  console::Framebuffer fb = tiny(6, 4, px);
  const std::string out = console::encode_kitty_edit(fb, {2, 1, 2, 2});
  EXPECT_EQ(out.rfind("\x1b_Ga=f,r=1,i=1,x=2,y=1,s=2,v=2,f=24,o=z,q=2;", 0), 0u) << out;
  // white black / black red
  EXPECT_EQ(kitty_rgb(out), std::string("\xff\xff\xff\0\0\0\0\0\0\xaa\0\0", 12));
  // a box reaching past the screen is cut to it
  EXPECT_EQ(console::encode_kitty_edit(fb, {5, 3, 4, 4}).rfind("\x1b_Ga=f,r=1,i=1,x=5,y=3,s=1,v=1,", 0),
            0u);
}

// The boxes of a change on a 40 x 20 screen: each changed pixel is in a
// box; close changes share one, distant ones do not.
TEST(FrameChanges, CoversEachChangeWithFewBoxes) {
  using Points = std::vector<std::pair<int, int>>;
  using Boxes = std::vector<console::PixelBox>;
  struct Case {
    const char* name;
    Points changed;
    Boxes want;
  } cases[] = {
      {"nothing", {}, {}},
      {"one pixel", {{7, 3}}, {{7, 3, 1, 1}}},
      {"16 columns apart: one box", {{0, 5}, {17, 5}}, {{0, 5, 18, 1}}},
      {"17 columns apart: two", {{0, 5}, {18, 5}}, {{0, 5, 1, 1}, {18, 5, 1, 1}}},
      {"6 rows apart: one box", {{4, 0}, {4, 7}}, {{4, 0, 1, 8}}},
      {"7 rows apart: two", {{4, 0}, {4, 8}}, {{4, 0, 1, 1}, {4, 8, 1, 1}}},
      // one band of rows 2-4; its two boxes keep only their own rows
      {"trimmed", {{1, 2}, {30, 4}, {31, 4}}, {{1, 2, 1, 1}, {30, 4, 2, 1}}},
      {"corners", {{0, 0}, {39, 19}}, {{0, 0, 1, 1}, {39, 19, 1, 1}}},
  };
  for (const Case& c : cases) {
    std::vector<std::uint8_t> before(40 * 20, 1), after = before;
    for (auto [x, y] : c.changed) {
      after[static_cast<std::size_t>(y) * 40 + x] = 14;
    }
    EXPECT_EQ(console::changed_boxes(before, after, 40, 20), c.want) << c.name;
  }
  // frames of another size than said have no boxes (the caller sends all)
  EXPECT_TRUE(console::changed_boxes(std::vector<std::uint8_t>(10), std::vector<std::uint8_t>(12, 1),
                                     2, 5)
                  .empty());
}

TEST(GraphicsEncoders, HalfBlocksPutTopInForegroundBottomInBackground) {
  // column 0: blue over red, black over black; column 1: yellow over
  // yellow, green over black
  console::Framebuffer fb = tiny(2, 4, {1, 14, 4, 14, 0, 2, 0, 0});
  EXPECT_EQ(console::encode_half_blocks(fb, 2, 2),
            "\x1b[1;1H\x1b[34;41m\u2580\x1b[93;103m\u2580"
            "\x1b[2;1H\x1b[30;40m\u2580\x1b[32;40m\u2580\x1b[0m");
}

TEST(GraphicsEncoders, HalfBlocksKeepThinLinesWhenScalingDown) {
  // a one-pixel light red line on row 3 of 8 survives in the top halves
  std::vector<std::uint8_t> px(8 * 8, 0);
  for (int x = 0; x < 8; ++x) {
    px[3 * 8 + x] = 12;
  }
  console::Framebuffer fb = tiny(8, 8, px);
  EXPECT_EQ(console::encode_half_blocks(fb, 2, 1), "\x1b[1;1H\x1b[91;40m\u2580\u2580\x1b[0m");
}

// What a terminal shows after half-block bytes: the cells they write (the
// character and the colours of the SGR before it), over `cells`.
void apply_half_blocks(const std::string& out, int cols, std::vector<console::BlockCell>& cells) {
  int row = 0, col = 0, fg = -1, bg = -1;
  for (std::size_t i = 0; i < out.size();) {
    if (out[i] == '\x1b') {
      std::size_t end = out.find_first_of("Hm", i);
      int a = 0, b = 0;
      std::sscanf(out.c_str() + i, "\x1b[%d;%d", &a, &b);
      if (out[end] == 'H') {
        row = a - 1;
        col = b - 1;
      } else if (end > i + 3) {  // ESC [ 0 m only resets
        fg = a < 90 ? a - 30 : a - 90 + 8;
        bg = b < 100 ? b - 40 : b - 100 + 8;
      }
      i = end + 1;
      continue;
    }
    // U+2580 is three bytes; the texts here are ASCII
    const bool block = static_cast<unsigned char>(out[i]) == 0xE2;
    cells[static_cast<std::size_t>(row) * cols + col++] = {
        block ? U'\u2580' : static_cast<char32_t>(out[i]), static_cast<std::uint8_t>(fg),
        static_cast<std::uint8_t>(bg)};
    i += block ? 3 : 1;
  }
}

// Only the cells that changed are written, runs of them joined across up
// to three unchanged ones; what the terminal then shows is the new picture.
TEST(GraphicsEncoders, HalfBlocksSendTheCellsThatChanged) {
  const int cols = 20, rows = 3;
  std::vector<console::BlockCell> before(cols * rows, {U'\u2580', 1, 4});
  struct Case {
    const char* name;
    std::vector<int> changed;  // cell indexes
    std::string want;          // "" : none; else the bytes
  } cases[] = {
      {"nothing", {}, ""},
      {"one cell", {22}, "\x1b[2;3H\x1b[37;100m\u2580\x1b[0m"},
      {"three between: one run", {0, 4}, "\x1b[1;1H\x1b[37;100m\u2580\x1b[31;44m\u2580\u2580\u2580"
                                         "\x1b[37;100m\u2580\x1b[0m"},
      {"four between: two", {0, 5}, "\x1b[1;1H\x1b[37;100m\u2580\x1b[1;6H\x1b[37;100m\u2580\x1b[0m"},
  };
  for (const Case& c : cases) {
    std::vector<console::BlockCell> after = before;
    for (int i : c.changed) {
      after[static_cast<std::size_t>(i)] = {U'\u2580', 7, 8};
    }
    EXPECT_EQ(console::encode_half_block_changes(before, after, cols, rows), c.want) << c.name;
  }
  // frames of a moving bar and a counter over random ones: what the terminal
  // shows after each frame's changes is that frame
  std::uint32_t seed = 7;
  auto next = [&] { return (seed = seed * 1103515245 + 12345) >> 16; };
  console::Framebuffer fb = tiny(80, 30, std::vector<std::uint8_t>(80 * 30, 0));
  std::vector<console::BlockCell> shown(cols * rows), sent;
  for (int frame = 0; frame < 30; ++frame) {
    for (int k = 0; k < 20; ++k) {
      fb.pixels[next() % fb.pixels.size()] = static_cast<std::uint8_t>(next() % 16);
    }
    for (int x = 0; x < 80; ++x) {
      fb.pixels[15 * 80 + x] = x < frame * 3 ? 14 : 0;
    }
    fb.labels = {{0, 0, 1, 15, "T = " + std::to_string(frame)}};
    for (int i = 0; i < 4 + static_cast<int>(std::to_string(frame).size()); ++i) {
      fb.pixels[static_cast<std::size_t>(i) * 8 + 2] = 15;  // a stroke a glyph
    }
    std::vector<console::BlockCell> cells = console::half_block_cells(fb, cols, rows);
    apply_half_blocks(console::encode_half_block_changes(sent, cells, cols, rows), cols, shown);
    ASSERT_TRUE(shown == cells) << "frame " << frame;
    sent = cells;
  }
}

// Texts as characters: a label of size 1 over 8x8 cells puts one character
// a cell in its colour on black; a size-2 label writes its characters side
// by side in its middle row and blanks the other cells its glyphs cover; a
// label a bar has erased is left to the blocks.
TEST(GraphicsEncoders, HalfBlocksWriteTheTextsTheyCanStillSee) {
  console::Framebuffer fb = tiny(64, 24, std::vector<std::uint8_t>(64 * 24, 0));
  auto draw = [&](int x, int y, int size, std::uint8_t colour, std::string text) {
    for (int yy = y; yy < y + 8 * size && yy < fb.height; ++yy) {
      for (int xx = x + size; xx < x + 8 * size * static_cast<int>(text.size()); xx += 8 * size) {
        fb.pixels[static_cast<std::size_t>(yy) * fb.width + xx] = colour;  // a stroke a glyph
      }
    }
    fb.labels.push_back({x, y, size, colour, std::move(text)});
  };
  draw(0, 0, 1, 14, "T =");   // cells 0-2 of row 0
  draw(32, 4, 2, 11, "ab");   // columns 4-7 of rows 0-2, the characters in row 1
  draw(0, 16, 1, 12, "gone");  // erased below
  for (int x = 0; x < 32; ++x) {
    for (int y = 16; y < 24; ++y) {
      fb.pixels[static_cast<std::size_t>(y) * fb.width + x] = 0;
    }
  }
  fb.pixels[16 * 64 + 24] = 2;  // a green dot at the top of row 2, column 3
  EXPECT_EQ(console::encode_half_blocks(fb, 8, 3),
            "\x1b[1;1H\x1b[93;40mT =\x1b[30;40m\u2580\x1b[96;40m    "
            "\x1b[2;1H\x1b[30;40m\u2580\u2580\u2580\u2580\x1b[96;40mab  "
            "\x1b[3;1H\x1b[30;40m\u2580\u2580\u2580\x1b[32;40m\u2580\x1b[96;40m    "
            "\x1b[0m");
}

}  // namespace
